// The preference store on a scratch folder, as on a player's device. `Relaunch` reopens it as a
// program killed at that moment (nothing more saved) finds it at its next start. Make one after
// the engine (a fresh engine empties the store); it removes its folder when it goes.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/prefs/prefs.h"

class StoreOnDisk {
  public:
    explicit StoreOnDisk(const std::string& name)
        : folder_(std::filesystem::temp_directory_path() /
                  ("fruitstack_" + name + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        opened_ = eng::Prefs::Open(folder_);
    }
    ~StoreOnDisk() {
        eng::Prefs::Reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    StoreOnDisk(const StoreOnDisk&) = delete;
    StoreOnDisk& operator=(const StoreOnDisk&) = delete;

    /// Whether the folder's store opened (a test asserts it first).
    bool opened() const { return opened_; }
    /// Closes without saving and opens the file again; false when it does not open.
    bool Relaunch() {
        eng::Prefs::Reset();
        return opened_ = eng::Prefs::Open(folder_);
    }
    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
    bool opened_ = false;
};
