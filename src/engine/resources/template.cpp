// Template instantiation inside a build scope.
#include "engine/resources/template.h"

#include <exception>
#include <utility>

#include "engine/core/log.h"

namespace eng {

namespace {
// Builds a game object tree by running the template's stored factory, and turns an empty template,
// an exception or a null root into a logged error and a null result. Copies hold the same factory
// through a shared pointer, so copying a template never copies the function.
std::string Describe(const std::string& path) {
    return path.empty() ? std::string("a template made in code") : "template '" + path + "'";
}
}  // namespace

// An empty function leaves the pointer null, so templates without a factory compare equal to each
// other and read false.
Template::Template(TemplateFactory factory, std::string path)
    : factory_(factory ? std::make_shared<const TemplateFactory>(std::move(factory)) : nullptr),
      path_(std::move(path)) {}

GameObject* Template::Instantiate(Transform* parent) const {
    if (!*this) {
        Debug::LogError("Template: cannot instantiate an empty template" +
                        (path_.empty() ? std::string() : " '" + path_ + "'"));
        return nullptr;
    }
    GameObject* root = nullptr;
    try {
        // The scope closes before returning: the tree is complete when its first Awake runs.
        BuildScope scope;
        root = (*factory_)(parent);
    } catch (const std::exception& e) {
        Debug::LogError("Template: building " + Describe(path_) + " failed: " + e.what());
        return nullptr;
    } catch (...) {
        Debug::LogError("Template: building " + Describe(path_) + " failed");
        return nullptr;
    }
    // A null root is not an exception, so it needs its own message; the caller gets null either
    // way.
    if (!root) Debug::LogError("Template: " + Describe(path_) + " built nothing");
    return root;
}

}  // namespace eng
