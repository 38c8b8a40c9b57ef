# The small examples of each family and the summary line each must end
# with, for the smoke tests of every build (tests/examples.cmake,
# tests/windows/examples.cmake): "<program>|<summary>".
set(kr_example_checks
    "textures|saved and loaded from textures_check.png: yes"
    "text|text: 120 frames, 960 strings printed"
    "camera|camera inside the visible area: yes"
    "collision|all balls inside: yes"
    "keys|checks agree: yes")
