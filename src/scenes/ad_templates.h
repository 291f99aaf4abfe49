// The advertising layer's templates: the scheduler ("QVRVelkAdMananger"), the bridge
// ("QVRAdBridge") and the tools canvas ("QVRTools") with its toast and notice panels.
#pragma once

#include "engine/resources/template.h"

/// Registers "QVRVelkAdMananger", "QVRAdBridge" and "QVRTools" with the resource registry.
/// Call after every `eng::Resources::Reset` (a new runtime), before the start-up hook runs.
void RegisterAdTemplates();

/// A toast: a centred white text carrying QVRToast that stays 1.5 s and fades out over 0.5 s
/// of real time, then destroys itself.
eng::Template QVRToastTemplate();
/// The privacy policy notice (QVRPrivacyPolicy) with the settings of "ads/notices/privacy/".
eng::Template QVRPrivacyPolicyTemplate();
/// The age-appropriateness notice (QVRAgeAppropriate) with the settings of "ads/notices/age/".
eng::Template QVRAgeAppropriateTemplate();
