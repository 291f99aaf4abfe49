// QVREditorTools: the operation of a record by its placement kind.
#pragma once

#include "ads/qvr_type.h"

class QVREditorTools {
  public:
    /// The operation of a show record (`type` 1) or a close record (any other value).
    static QVRType::ShowAdType GetTyep(QVRType::InitAdType initType, int type);
};
