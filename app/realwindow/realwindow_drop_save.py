#!/usr/bin/env python3
"""A save on the tee and its load, then a ball into the middle of the pond and its drop taken
at once, in a real window.

The custom round of the start-up settings on the sample course's first hole for the default
player, whose swing is the mouse's (the desktop, the game and its input as in
realwindow_test.py). At the first address the player reads the club, the lie and the distance
to the pin from the HUD's bar, leaves with Escape and saves; Load brings the round back at the
tee: the same club, the ball on its tee peg as before. Then a tee shot of
about half a swing into the middle of the pond, Drop, and at once a click on the drop view: the
golfer addresses the dropped ball on dry ground, no view on the way stands under the water and
the drop view tells how the drop is moved and taken.

Usage: realwindow_drop_save.py PROGRAM GAME_DIR FRAMES_DIR
The captures kept for eyes are FRAMES_DIR/realwindow_d*.png; nothing else is left behind.
"""

import sys

# The shared script is imported from the source tree, which the run leaves as it found it.
sys.dont_write_bytecode = True
import realwindow_test as rw  # noqa: E402
from realwindow_test import Failure, settled, signature, step, wait_for  # noqa: E402

# The HUD bar's Club and Lie boxes (fractions of the window's width).
CLUB_BOX = (0.74, 0.86)
LIE_BOX = (0.27, 0.41)
# The drop's message lines, centred a little below the middle of the window.
DROP_LINES = (0.30, 0.51, 0.70, 0.60)
# The golfer at address in the line-up view, where a mouse swing takes hold of the club.
GOLFER = (0.383, 0.459)


def what_the_bar_shows(reader, picture):
    """The club's and the lie's boxes and the distance to the pin as read (letters the reader
    has no outline for read as "?", the same each time)."""
    return reader.text(picture, *CLUB_BOX), reader.text(picture, *LIE_BOX), reader.distance(picture)[1]


def save_on_the_tee(game):
    """Escape, the quit question, the save question and the save requester: the round saved."""
    game.key("Escape")
    picture = settled(game)
    game.keep("d02_quit_question", picture)
    # The save question replaces the quit question in the same place: only its text differs.
    rw.click_until_changed(game, "the save question", 0.588, 0.533, (0.36, 0.445, 0.64, 0.49))
    game.click(0.588, 0.533)
    wait_for("the save requester", lambda: rw.light(game.capture(), (0.32, 0.30, 0.68, 0.60), 140.0),
             rw.STEP_TIMEOUT)
    settled(game)
    rw.click_until_changed(game, "the file name box's focus", 0.528, 0.778, (0.365, 0.763, 0.702, 0.794))
    game.type(rw.SAVED_ROUND)
    wait_for("the file name typed", lambda: rw.inked(game.capture(), (0.40, 0.775, 0.45, 0.787)), rw.STEP_TIMEOUT)
    game.keep("d03_save", settled(game))
    size = game.log_size()
    game.click(0.675, 0.902)
    game.wait_log("Game saved to", rw.STEP_TIMEOUT, size)


def load_the_save(game):
    rw.main_menu_play(game)
    rw.click_and_settle(game, "Load", 0.616, 0.814)
    rw.click_until_changed(game, "the saved round chosen", 0.345, 0.250, (0.29, 0.24, 0.68, 0.265))
    game.keep("d04_load", settled(game))
    size = game.log_size()
    game.click(0.675, 0.843)
    return rw.to_address(game, size)


def drop_save(game):
    reader = rw.HudReader(rw.interface_font())
    picture = rw.custom_round_address(game)
    game.keep("d01_address", picture)
    teed = what_the_bar_shows(reader, picture)
    step("at the tee: club %r, lie %r, %r to the pin" % teed)
    step("save")
    save_on_the_tee(game)
    step("load")
    picture = load_the_save(game)
    game.keep("d05_resumed", picture)
    resumed = what_the_bar_shows(reader, picture)
    step("resumed: club %r, lie %r, %r to the pin" % resumed)
    if resumed != teed or not all(teed):
        raise Failure("the round resumed from the tee shows club, lie and distance %r, not %r on the tee peg: "
                      "realwindow_d01_address.png, realwindow_d05_resumed.png" % (resumed, teed))

    # About half a swing: the ball comes down in the middle of the pond.
    step("tee shot")
    size = game.log_size()
    rw.mouse_swing(game, GOLFER, 250, tee_look=True)
    game.wait_log("->Zorvik2GameModeBase::VBeginTakeShot", 30.0, size)
    game.move(0.9, 0.5)
    wait_for("the penalty question", lambda: rw.penalty_question(game.capture()), rw.STEP_TIMEOUT, interval=1.0)
    game.keep("d06_penalty", settled(game))
    step("drop")
    before = signature(game.capture())
    game.click(0.343, 0.612)
    seen = [settled(game, rw.STEP_TIMEOUT, before)]
    game.keep("d07_drop", seen[0])
    if not rw.inked(seen[0], DROP_LINES, 200) or not rw.light(seen[0], DROP_LINES, 20.0):
        raise Failure("the drop view says nothing of how the drop is moved and taken")
    # Taken at once where it is offered.
    size = game.log_size()
    game.click(0.5, 0.75)

    def addressed():
        seen.append(game.capture())
        return game.log().find("->Zorvik2GameModeBase::VBeginLineUpShot", size) >= 0

    wait_for("the dropped ball addressed", addressed, rw.STEP_TIMEOUT, interval=1.0)
    game.move(0.9, 0.5)
    seen.append(settled(game))
    game.keep("d08_dropped", seen[-1])
    rw.still_above_water(game, "the drop", seen)
    if rw.penalty_question(seen[-1]):
        raise Failure("the dropped ball is asked about again: it lies in the water")
    step("done")


if __name__ == "__main__":
    sys.exit(rw.main_of_one(sys.argv, __doc__, "drop", drop_save, "d", "a save on the tee and a drop from the pond"))
