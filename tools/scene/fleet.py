"""The vehicles, shared by the gameplay scene and the menu's showroom so that both list them in
the same order: entry i of TRACTORS is vehicle i of the gameplay scene's tractor list and of the
shop (GameManager.selectedPlayer), and level 6, played in a combine, takes entry i of HARVESTERS.

Prices and stats are the shop's. A level pays 200 coins and 50 per whole minute left (a good run
leaves about a minute), so with the 500 starting coins the second tractor is bought after about
three levels even without time to spare (two with the first daily reward)."""

# model (tools/models/vehicles.py), top speed (km/h), name, description, price, stats: speed,
# power, handling, tank (0..1)
TRACTORS = [
    dict(model="tractor_red", speed=40, name="Red Furrow", price=0,
         desc="The farm's old friend. Slow, steady and never lets you down.",
         stats=(0.45, 0.40, 0.60, 0.50)),
    dict(model="tractor_green", speed=44, name="Meadow Runner", price=1000,
         desc="Light on its wheels and quick between the fields.",
         stats=(0.60, 0.50, 0.70, 0.55)),
    dict(model="tractor_blue", speed=48, name="Blue Ox", price=3000,
         desc="Pulls any tool through heavy ground without a sigh.",
         stats=(0.75, 0.80, 0.60, 0.70)),
    dict(model="tractor_yellow", speed=52, name="Golden Harvest", price=6000,
         desc="The fastest tractor in the valley, with a tank for a long day.",
         stats=(0.95, 0.90, 0.80, 0.90)),
]

# The combine of level 6 that goes with each tractor: model, top speed (km/h).
HARVESTERS = [("harvester_lime", 25), ("harvester_red", 27), ("harvester_yellow", 29), ("harvester_orange", 31)]

# Blue Ox (2), the strong puller, is given for good by level 7 (the trolley run to the harvester)
# and plays it:
# the shop shows it, marks it bought and keeps the player on it for that level.
LEVEL_GIVEN = {2: [7]}
