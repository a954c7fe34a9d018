#pragma once

#include <functional>
#include <optional>
#include <string>

#include "autopilot/player_buttons.h"
#include "economy/customisation_data.h"
#include "platform/engine.h"
#include "ui/screen_manager.h"

namespace vandrell {

// A simple player's shopping: the cheapest bike not yet owned as soon as the cash allows; a rider
// or a part (paint, wheels, underglow for the ridden bike, one of each) once every bike is owned
// or when it costs little next to the next bike. The garage is reached and left the way a player
// does: pause, garage, the selection buttons (and the workshop's tabs and items), the purchase
// question, continue, the map choice.
class Shopper {
 public:
  enum class Kind { Bike, Rider, Part };
  struct Item {
    Kind kind = Kind::Bike;
    int id = 0;
    long long price = 0;
    std::string name;
    CustomisationCategory category = CustomisationCategory::None;  // of a part
  };
  static constexpr float kRiderShareOfBike = 0.25f;  // also of a part

  // What to buy with this much cash, if anything.
  static std::optional<Item> Next(long long cash);

  // Leaves the ride for the garage, buys the item, and rides map again. paying is called just
  // before the purchase question is answered, bought right after with whether the item is now
  // owned.
  using Paying = std::function<void(const Item&)>;
  using Bought = std::function<void(const Item&, bool)>;
  Routine Visit(PlayerButtons& buttons, Item item, int map, Paying paying, Bought bought);

 private:
  using Action = PlayerButtons::Action;
  using Screen = ScreenManager::ScreenType;
  static std::optional<Item> CheapestPart();
  // Selects the item with next, presses unlock and says yes to the question.
  Routine Unlock(PlayerButtons& buttons, Item item, Action next, Action unlock, Paying paying,
                 Bought bought);
  Routine WaitFor(Screen screen);
  Routine RideMap(PlayerButtons& buttons, int map);
  Routine BuyPart(PlayerButtons& buttons, Item item, Paying paying, Bought bought);
};

}  // namespace vandrell
