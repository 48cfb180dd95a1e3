"""The activities beyond the stores, as Home's column and the Menu's tiles both show them: one
picture and one name per scene, so a child meets each activity under the same picture on both."""

# The ways out of a scene, one picture each wherever they stand (Home, the popup, the Menu, the
# surprises): the start scene, the Menu of activities, and the grown-ups' door (the more-games
# link behind the parents' gate), which must look like no game.
WAYS = {"Home": "🏠", "Menu": "🎠", "GrownUps": "👪"}

ACTIVITIES = [  # scene, picture, name for the parents
    ("DressUp", "👗", "Dress Up"),
    ("XmasDressup", "🎄", "Christmas Look"),
    ("MakeOver", "💄", "Make-over"),
    ("MakeOverTobra", "🎨", "Colour Studio"),
    ("Spa", "🧖", "Spa Day"),
    ("RewardMenu", "🎁", "Surprises"),
]
