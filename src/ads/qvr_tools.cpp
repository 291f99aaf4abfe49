// QVRTools: start-up of the persistent tools canvas, the timed-event pool walked every frame on
// real time, toasts and the two notices; QVRToast's timed end.
#include "ads/qvr_tools.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/text.h"

namespace {

constexpr const char* kToolsName = "QVRTools";

// Depth first: an active object named "QVRTools" with a live QVRTools, other than `except`.
QVRTools* FindToolsIn(eng::GameObject* go, const eng::GameObject* except) {
    if (!go->activeInHierarchy()) return nullptr;
    if (go != except && !go->IsDestroyPending() && go->name() == kToolsName) {
        if (auto* t = go->GetComponent<QVRTools>(); t && !t->IsDestroyPending()) return t;
    }
    for (eng::Transform* child : go->transform()->children())
        if (QVRTools* t = FindToolsIn(child->gameObject(), except)) return t;
    return nullptr;
}

QVRTools* FindTools(const eng::GameObject* except) {
    for (eng::Scene* scene :
         {eng::SceneManager::DontDestroyScene(), eng::SceneManager::GetActiveScene()}) {
        if (!scene) continue;
        for (eng::GameObject* root : scene->GetRootGameObjects())
            if (QVRTools* t = FindToolsIn(root, except)) return t;
    }
    return nullptr;
}

}  // namespace

QVRTools* QVRTools::Get() {
    return FindTools(nullptr);
}

float QVRTools::CanvasMatchFor(int width, int height) {
    int longest = std::max(width, height);
    if (longest <= 0) return 0;
    return 1.0f - 1920.0f / float(longest);
}

void QVRTools::Awake() {
    eng::GameObject* self = gameObject();
    // A second tools object goes at the end of the frame; until then it finishes its start-up
    // like the first one did.
    if (FindTools(self)) eng::Destroy(self);
    self->SetName(kToolsName);
    if (auto* scaler = GetComponent<eng::CanvasScaler>())
        scaler->matchWidthOrHeight = CanvasMatchFor(eng::Screen::width(), eng::Screen::height());
    eng::DontDestroyOnLoad(self);

    RegisterMessage("ShowPrivacyPolicy", [this](const std::string&) { ShowPrivacyPolicy(); });
    RegisterMessage("ShowAgeAppropriateTips",
                    [this](const std::string&) { ShowAgeAppropriateTips(); });
}

void QVRTools::Execute(QVRCallback action, float intervalTime, const std::string& key, bool isOnce,
                       float dealyTime) {
    StartRoutine(ExecuteAfter(std::move(action), intervalTime, key, isOnce, dealyTime));
}

eng::Routine QVRTools::ExecuteAfter(QVRCallback action, float intervalTime, std::string key,
                                    bool isOnce, float dealyTime) {
    // The delay is game time; the period after it is real time. A cancel made during the delay
    // does not stop this registration.
    co_await eng::WaitForSeconds(dealyTime);
    if (HasEvent(key)) co_return;
    QVREventPool entry;
    entry.intervalTime = intervalTime;
    entry.isOnce = isOnce;
    entry.action = std::move(action);
    eventPool_.emplace_back(std::move(key), std::move(entry));
}

void QVRTools::RemoveKey(const std::string& key) {
    std::erase_if(eventPool_, [&](const auto& e) { return e.first == key; });
}

bool QVRTools::HasEvent(const std::string& key) const {
    return std::any_of(eventPool_.begin(), eventPool_.end(),
                       [&](const auto& e) { return e.first == key; });
}

std::vector<std::string> QVRTools::EventKeys() const {
    std::vector<std::string> keys;
    keys.reserve(eventPool_.size());
    for (const auto& e : eventPool_) keys.push_back(e.first);
    return keys;
}

void QVRTools::Update() {
    auto find = [this](const std::string& key) {
        return std::find_if(eventPool_.begin(), eventPool_.end(),
                            [&](const auto& e) { return e.first == key; });
    };
    // Actions may add or remove events, so walk a copy of the keys and look each one up again.
    // A key gone when its turn comes, an action that removed its own key, or an action that
    // failed ends the walk for this frame; the rest go on next frame.
    const std::vector<std::string> keys = EventKeys();
    const float dt = eng::Time::unscaledDeltaTime();
    for (const std::string& key : keys) {
        auto it = find(key);
        if (it == eventPool_.end()) return;
        it->second.time += dt;
        if (it->second.time < it->second.intervalTime) continue;
        QVRCallback action = it->second.action;  // the action may remove its own entry
        try {
            if (action) action();
        } catch (const std::exception& e) {
            eng::Debug::LogWarning("QVRTools: timed event '" + key + "' failed: " + e.what());
            return;
        } catch (...) {
            eng::Debug::LogWarning("QVRTools: timed event '" + key + "' failed");
            return;
        }
        it = find(key);
        if (it == eventPool_.end()) return;
        it->second.time = 0;
        if (it->second.isOnce) eventPool_.erase(it);
    }
}

void QVRTools::ShowToast(const std::string& msg, int fontSize) {
    if (!Toast) {
        eng::Debug::LogWarning("QVRTools: no toast template; toast not shown");
        return;
    }
    eng::GameObject* go = Toast.Instantiate(transform());
    if (!go) return;
    if (auto* text = go->GetComponentInChildren<eng::Text>(true)) {
        text->text = msg;
        text->fontSize = fontSize;
        text->lineSpacing = float(fontSize);
    }
}

void QVRTools::ShowNotice(const eng::Template& notice, eng::Ref<eng::GameObject>& made) {
    if (!made) {
        if (!notice) {
            eng::Debug::LogWarning("QVRTools: no notice template; notice not shown");
            return;
        }
        eng::GameObject* go = notice.Instantiate(transform());
        if (!go) return;
        made = go;
        if (auto* rt = go->rectTransform()) rt->Stretch();
    }
    made->transform()->SetLocalScale({1, 1, 1});
    made->SetActive(true);
}

void QVRTools::ShowPrivacyPolicy() {
    ShowNotice(privacyPolicy, privacyPolicyObj);
}

void QVRTools::ShowAgeAppropriateTips() {
    ShowNotice(AgeAppropriateTips, AgeAppropriateTipsObj);
}

void QVRToast::Start() {
    if (holdSeconds > 0 || fadeSeconds > 0) StartRoutine(FadeOut());
}

eng::Routine QVRToast::FadeOut() {
    // Real time: a toast shown while the game is paused still goes away.
    co_await eng::WaitForSecondsRealtime(holdSeconds);
    if (fadeSeconds > 0) {
        eng::Ref<eng::Text> text = GetComponent<eng::Text>();
        const float startAlpha = text ? text->color.a : 1;
        for (float t = 0; t < fadeSeconds;) {
            co_await eng::NextFrame();
            t += eng::Time::unscaledDeltaTime();
            if (text) text->color.a = startAlpha * std::max(0.0f, 1 - t / fadeSeconds);
        }
    }
    DestroySelf();
}

void QVRToast::DestroySelf() {
    eng::Destroy(gameObject());
}
