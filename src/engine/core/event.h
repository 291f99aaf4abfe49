// Multicast events with removable handlers, safe to change while they are being raised.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

/// A token for removing one handler again.
using EventToken = uint64_t;

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    EventToken Add(Handler h) {
        EventToken t = ++lastToken_;
        handlers_.push_back({t, std::move(h)});
        return t;
    }
    void Remove(EventToken t) {
        for (auto& e : handlers_)
            if (e.token == t) e.handler = nullptr;
        if (depth_ == 0) Compact();
    }
    void RemoveAll() {
        for (auto& e : handlers_) e.handler = nullptr;
        if (depth_ == 0) handlers_.clear();
    }
    /// Calls each handler added before this call, in the order they were added. Handlers added
    /// while raising wait for the next call; handlers removed while raising are skipped.
    void Invoke(Args... args) {
        ++depth_;
        size_t n = handlers_.size();
        for (size_t i = 0; i < n && i < handlers_.size(); ++i) {
            if (handlers_[i].handler) {
                Handler h = handlers_[i].handler;  // a copy: the handler may remove itself
                h(args...);
            }
        }
        if (--depth_ == 0) Compact();
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& e : handlers_) n += e.handler ? 1 : 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }

  private:
    struct Entry {
        EventToken token;
        Handler handler;
    };
    void Compact() {
        std::erase_if(handlers_, [](const Entry& e) { return !e.handler; });
    }
    std::vector<Entry> handlers_;
    EventToken lastToken_ = 0;
    int depth_ = 0;
};

}  // namespace eng
