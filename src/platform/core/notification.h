#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

// A static multicast list. Subscribing and unsubscribing replace the whole list in one atomic
// store, so raising (which reads one snapshot) never sees a half-changed list.
template <typename... Args>
class Notification {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = int;

  Token Subscribe(Handler handler) {
    Token token = nextToken_.fetch_add(1);
    auto current = list_.load();
    std::shared_ptr<const List> next;
    do {
      auto copy = std::make_shared<List>(current ? *current : List{});
      copy->push_back({token, handler});
      next = std::move(copy);
    } while (!list_.compare_exchange_weak(current, next));
    return token;
  }

  void Unsubscribe(Token token) {
    auto current = list_.load();
    std::shared_ptr<const List> next;
    do {
      if (!current) return;
      auto copy = std::make_shared<List>(*current);
      std::erase_if(*copy, [token](const Entry& e) { return e.token == token; });
      next = std::move(copy);
    } while (!list_.compare_exchange_weak(current, next));
  }

  void Raise(Args... args) const {
    auto snapshot = list_.load();
    if (!snapshot) return;
    for (const auto& entry : *snapshot) entry.handler(args...);
  }

  size_t Count() const {
    auto snapshot = list_.load();
    return snapshot ? snapshot->size() : 0;
  }

  void Clear() { list_.store(nullptr); }

 private:
  struct Entry {
    Token token;
    Handler handler;
  };
  using List = std::vector<Entry>;

  std::atomic<std::shared_ptr<const List>> list_{};
  std::atomic<Token> nextToken_{1};
};

}  // namespace eng
