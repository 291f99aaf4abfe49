// CallBackInfo: the JSON record carried by the native SDK's messages, and its decoder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class CallBackInfo {
  public:
    std::string type;   // placement family code: "20", "30", "40", "60", "61", "80", "140"
    std::string param;  // placement number as decimal text
    std::string msg;    // free text, not read

    /// Decodes a message text. Refused (none) unless it is a JSON object whose members
    /// `type`, `param` and `msg`, where present, are texts; missing members stay empty. The
    /// text is never used as a format, a path or a command.
    static std::optional<CallBackInfo> Decode(std::string_view text);
};
