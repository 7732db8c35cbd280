"""The material library (assets/materials.json): every colour the gameplay scene names."""

# name: (r, g, b[, a]); an alpha below 1 draws the material in the transparent pass.
COLOURS = {
    # ground and farm
    "ground_grass": (0.36, 0.55, 0.22),
    "road": (0.33, 0.32, 0.30),
    "road_line": (0.92, 0.90, 0.80),
    "gravel": (0.56, 0.53, 0.47),
    "parking_bay": (0.42, 0.42, 0.44),
    "parking_line": (0.95, 0.95, 0.90),
    "soil": (0.47, 0.34, 0.21),
    "soil_ploughed": (0.33, 0.22, 0.13),
    "soil_stubble": (0.62, 0.52, 0.30),
    "furrow": (0.27, 0.17, 0.09),
    # field objects that fade in (seeded rows, the cut field): they start see-through
    "seed_rows": (0.22, 0.15, 0.08, 0.0),
    "stubble": (0.80, 0.68, 0.36, 0.0),
    # crops
    "wheat_stalk": (0.74, 0.72, 0.38),
    "wheat_ear": (0.90, 0.74, 0.30),
    "corn_stalk": (0.45, 0.60, 0.22),
    "corn_leaf": (0.36, 0.56, 0.20),
    "corn_cob": (0.96, 0.82, 0.26),
    "sunflower_stalk": (0.46, 0.62, 0.22),
    "sunflower_petals": (1.00, 0.80, 0.08),
    "sunflower_seeds": (0.30, 0.20, 0.10),
    "crop_sprayed": (0.16, 0.58, 0.16),
    "grass_tall": (0.30, 0.62, 0.18),
    "grain": (0.93, 0.78, 0.36),
    # vehicles
    "paint_red": (0.78, 0.10, 0.08),
    "paint_green": (0.16, 0.50, 0.16),
    "paint_blue": (0.12, 0.32, 0.72),
    "paint_yellow": (0.95, 0.76, 0.10),
    "paint_orange": (0.95, 0.45, 0.08),
    "paint_lime": (0.55, 0.78, 0.12),
    "paint_white": (0.90, 0.90, 0.88),
    "paint_dark": (0.16, 0.16, 0.18),
    "metal": (0.62, 0.62, 0.64),
    "metal_dark": (0.24, 0.24, 0.26),
    "tyre": (0.07, 0.07, 0.07),
    "rim": (0.85, 0.78, 0.20),
    "glass": (0.60, 0.80, 0.92, 0.45),
    "light_amber": (1.00, 0.60, 0.05),
    "tank_white": (0.92, 0.92, 0.90),
    "tank_blue": (0.30, 0.55, 0.85),
    "trolley": (0.58, 0.30, 0.14),
    "trolley_frame": (0.22, 0.22, 0.24),
    "indicator": (0.10, 0.90, 1.00, 0.75),
    # buildings and scenery
    "warehouse_wall": (0.72, 0.70, 0.64),
    "warehouse_roof": (0.50, 0.18, 0.15),
    "warehouse_door": (0.30, 0.30, 0.32),
    "shed_wall": (0.55, 0.35, 0.20),
    "shed_roof": (0.34, 0.34, 0.38),
    "house_wall": (0.93, 0.90, 0.82),
    "house_roof": (0.62, 0.22, 0.16),
    "wood": (0.50, 0.34, 0.20),
    "tree_trunk": (0.40, 0.27, 0.15),
    "tree_leaves": (0.18, 0.45, 0.16),
    "hay": (0.88, 0.76, 0.40),
    "scarecrow": (0.70, 0.30, 0.20),
    # guides
    "zone_target": (0.20, 0.90, 0.30, 0.35),
    "zone_stop": (1.00, 0.55, 0.10, 0.40),
    "arrow": (1.00, 0.85, 0.10),
    "arrow_marker": (1.00, 0.50, 0.10),
    "arrow_flow": (1.00, 0.85, 0.10),
    "sign_board": (0.25, 0.45, 0.25),
    # the behaviours showcase
    "stand": (0.62, 0.62, 0.6),
    "visitor": (0.2, 0.55, 0.85),
    "lamp": (1.0, 0.95, 0.55),
    "water": (0.3, 0.55, 0.9),
    "checkpoint": (1.00, 0.84, 0.00),
    # models carry their own colours; this tints them white (no change)
    "model": (1.0, 1.0, 1.0),
    # the worked ground of a field: its vertex colours carry the look, their alpha the coverage
    "field_paint": (1.0, 1.0, 1.0, 0.99),
    # sky
    "sky_day": (0.55, 0.75, 0.95),
}


# Materials with a texture: the front end makes a pattern from the texture's name (a checker
# here, whose stripes show the scrolling of the guide arrows).
TEXTURES = {"arrow_flow": "arrow_checker"}


def library():
    out = {}
    for name, c in COLOURS.items():
        rgba = list(c) + ([1.0] if len(c) == 3 else [])
        m = {"color": [round(x, 3) for x in rgba]}
        if rgba[3] < 1:
            m["renderMode"] = "Transparent"
        if name in TEXTURES:
            m["texture"] = TEXTURES[name]
        out[name] = m
    return out
