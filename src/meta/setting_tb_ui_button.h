// SettingTBUIButton: the one process-wide switch that lets TBUIButtons react to clicks.
#pragma once

class SettingTBUIButton {
  public:
    /// While false, no TBUIButton anywhere reacts to clicks.
    static inline bool isClickAvaiable = true;
};
