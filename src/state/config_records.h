// Records owned by Config: one shop, reward or wheel entry, and the lazily loaded singleton
// settings asset that the skin table builds on.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "state/config.h"

/// One reward, shop or wheel entry. A new record grants nothing (COIN, 0, 0).
struct ConfigItemShopData {
    /// What the entry grants: coins or one helper kind.
    Config::SHOPITEM shopItemType = Config::SHOPITEM::COIN;
    /// How many coins or helpers it grants.
    int countItem = 0;
    /// Coin price where it is sold for coins; 0 otherwise.
    int price = 0;
};

/// Reads {"shopItemType": "COIN"|"UNDO"|…, "countItem": n, "price": n}; a missing member keeps
/// its default, a bad one is logged (naming `source`) and keeps its default. Returns false, with
/// a log line, when `doc` is not an object.
bool ConfigItemShopDataFromJson(const nlohmann::json& doc, const std::string& source,
                                ConfigItemShopData& out);

namespace config_detail {
/// The resource folder of the settings assets.
inline constexpr const char* kSettingsFolder = "settings/";
/// Loads the JSON document at `path` quietly: null (with a plain log line naming `typeName`)
/// when there is no such resource.
std::shared_ptr<const nlohmann::json> LoadSettingsJson(const std::string& path,
                                                       const std::string& typeName);
}  // namespace config_detail

/// A settings asset with one shared instance, loaded on first use from
/// "settings/" + T::kTypeName (a JSON resource). T derives from SingleSettingsAsset<T>, is
/// default-constructible, names itself in `static constexpr const char* kTypeName` and reads
/// its document in `void LoadFromJson(const nlohmann::json&)`. Without the resource the
/// instance is a new default T.
template <class T>
class SingleSettingsAsset {
  public:
    /// "settings/" followed by T's type name.
    static const std::string& ResourcePath() {
        static const std::string path = std::string(config_detail::kSettingsFolder) + T::kTypeName;
        return path;
    }
    /// The shared asset, loaded (or created empty) the first time.
    static T& Instance() {
        if (!instance_) {
            auto asset = std::make_shared<T>();
            if (auto doc = config_detail::LoadSettingsJson(ResourcePath(), T::kTypeName))
                asset->LoadFromJson(*doc);
            instance_ = std::move(asset);
        }
        return *instance_;
    }
    /// Whether the instance exists yet.
    static bool HasInstance() { return instance_ != nullptr; }
    /// Forgets the instance (tests; a new runtime with other assets).
    static void ResetInstance() { instance_.reset(); }

  private:
    static inline std::shared_ptr<T> instance_;
};
