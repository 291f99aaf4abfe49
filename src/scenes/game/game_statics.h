// The process-wide values of the game's classes, put back to those of a fresh launch.
#pragma once

/// Every static the game's classes and the advertising layer own, as at launch. The app calls
/// it before it registers the scenes; tests call it around each fresh engine.
void ResetGameStatics();
