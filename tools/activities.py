"""The activities beyond the stores, as Home's column and the Menu's tiles both show them: one
picture and one name per scene, so a child meets each activity under the same picture on both."""

ACTIVITIES = [  # scene, picture, name for the parents
    ("DressUp", "👗", "Dress Up"),
    ("XmasDressup", "🎄", "Christmas Look"),
    ("MakeOver", "💄", "Make-over"),
    ("MakeOverTobra", "🎨", "Colour Studio"),
    ("Spa", "🧖", "Spa Day"),
    ("RewardMenu", "🎁", "Surprises"),
]
