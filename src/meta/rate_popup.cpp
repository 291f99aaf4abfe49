// RatePopup: the store links, the like and close buttons.
#include "meta/rate_popup.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/resources/json_reader.h"
#include "engine/resources/resources.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"
#include "state/config.h"

// Handles the rating panel's buttons and the store links behind them. Start attaches the handlers,
// LoadRateLinks fills the two link strings, and a like press opens rateLinkAndorid. The two ways
// out differ: liking deactivates the object at once, while closing starts the panel's hide and
// leaves the deactivation to the hide-completed handler.
eng::Ref<RatePopup> RatePopup::instance;

RatePopup::RatePopup() {
    instance = this;
}

void RatePopup::Awake() {
    instance = this;
}

void RatePopup::Start() {
    eng::Ref<RatePopup> self = this;
    if (btnClose) {
        btnClose->OnPointerClickCallBack_Completed.Add([self] {
            if (self) self->TouchClose();
        });
    }
    if (btnLike) {
        btnLike->OnPointerClickCallBack_Completed.Add([self] {
            if (self) self->TouchLike();
        });
    }
    if (TBUIView* view = popup ? popup->GetComponent<TBUIView>() : nullptr) {
        view->HideBehavior.onCallback_Completed.Add([self] {
            if (self) self->PopupHideView_Finished();
        });
    }
}

void RatePopup::LoadRateLinks(const std::string& resourcePath) {
    // Clearing both links first means a failed load leaves them empty rather than holding links
    // from an earlier call.
    rateLinkAndorid.clear();
    rateLinkIOS.clear();
    // LoadJson logs a missing file or a parse error itself.
    std::shared_ptr<const nlohmann::json> doc = eng::Resources::LoadJson(resourcePath);
    if (!doc) {
        eng::Resources::LogErrorOnce("RatePopup: no store links in '" + resourcePath +
                                     "'; the like button opens nothing");
        return;
    }
    const eng::JsonReader links(*doc, "RatePopup " + resourcePath + ".json");
    if (!links.IsObject()) {
        links.Fault("not a JSON object; the like button opens nothing");
        return;
    }
    auto read = [&](const char* key, std::string& out) {
        links[key].Noting("left empty").Read(out);
    };
    read("rateLinkAndorid", rateLinkAndorid);
    read("rateLinkIOS", rateLinkIOS);
    // rateLinkIOS gets no such check because TouchLike opens rateLinkAndorid alone.
    if (rateLinkAndorid.empty())
        eng::Resources::LogErrorOnce("RatePopup: '" + resourcePath +
                                     "' has no \"rateLinkAndorid\"; the like button opens nothing");
}

void RatePopup::OpenRatePopup() {
    ++countOpenRatePopup;
}

void RatePopup::TouchLike() {
    // Recorded before the link is opened and without looking at it, so a press counts as a rating
    // even when rateLinkAndorid is empty.
    Config::SetRate();
    // Device::OpenURL logs an empty link and opens nothing.
    eng::Device::OpenURL(rateLinkAndorid);
    gameObject()->SetActive(false);
}

void RatePopup::TouchClose() {
    // The lock layer goes on before the hide starts and stays on; PopupHideView_Finished ends the
    // closing by deactivating the object.
    if (lockGroup) lockGroup->SetActive(true);
    if (TBUIView* view = popup ? popup->GetComponent<TBUIView>() : nullptr) view->HideView();
}

void RatePopup::PopupHideView_Finished() {
    gameObject()->SetActive(false);
}
