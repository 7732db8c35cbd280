#pragma once
// An event of an ad object: every subscription is called, in the order made, each time the event
// is raised (a handler subscribed twice hears it twice, as with the real networks' events).
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace furrow::sdk::ads {

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    void subscribe(Handler handler) { handlers_.push_back(std::move(handler)); }
    std::size_t subscriberCount() const { return handlers_.size(); }
    void raise(const Args&... args) const {
        const auto handlers = handlers_;  // a handler may subscribe more
        for (const Handler& h : handlers) h(args...);
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace furrow::sdk::ads
