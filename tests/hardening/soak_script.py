#!/usr/bin/env python3
# The soak run's headless script: random keys and clicks from a fixed seed, steered by a model of
# the reader's menus, viewer, pictures and colour editor, so that the walk reaches every part and
# never leaves early; it ends by leaving from wherever it is. `check` compares the checkpoint
# dumps of a finished run with what the model expected there.
import json
import re
import sys

KINDS = {
    "KindArticle": 1, "KindLogout": 2, "KindColourEditor": 3, "KindLoadSettings": 4,
    "KindSaveSettings": 5, "KindPicture": 6, "KindNumberedArticle": 7, "KindSubmenu": 8,
    "KindAlignment": 9, "KindHeaderStyle": 10, "KindDefaults": 11, "KindArticleNoPrint": 12,
    "KindPictureSeries": 13, "KindCharset": 14,
}
ARTICLE_KINDS = (1, 7, 12)
WITH_PICTURE = ("CYBTSHOP.DAT", "HAJOS.DAT")


class Rng:
    """xorshift64*: the same numbers on every machine and every Python."""

    def __init__(self, seed):
        self.state = (seed * 0x9E3779B97F4A7C15 + 1) & 0xFFFFFFFFFFFFFFFF or 1

    def next(self):
        x = self.state
        x ^= (x >> 12)
        x ^= (x << 25) & 0xFFFFFFFFFFFFFFFF
        x ^= (x >> 27)
        self.state = x
        return (x * 0x2545F4914F6CDD1D) & 0xFFFFFFFFFFFFFFFF

    def below(self, n):
        return (self.next() >> 11) % n

    def pick(self, items):
        return items[self.below(len(items))]

    def chance(self, percent):
        return self.below(100) < percent


def read_table(source):
    pattern = re.compile(
        r'TocRow\{(\d+),\s*Title\("([^"]*)"_cp\),\s*(Kind\w+),\s*'
        r'(?:Target\("([^"]*)"_cp\)|kNoTarget),\s*(\d+)\}', re.S)
    rows = {}
    for m in pattern.finditer(source):
        rows[int(m.group(1))] = {"title": m.group(2), "kind": KINDS[m.group(3)],
                                 "target": m.group(4) or "", "menu": int(m.group(5))}
    if 1 not in rows or 100 not in rows:
        sys.exit("soak_script: cannot read the table of contents")
    menus = {}
    for position in sorted(rows):
        menus.setdefault(rows[position]["menu"], []).append(position)
    return rows, menus


def parent(menu):
    if menu == 1:
        return 0
    if menu in (17, 18, 19):
        return 10
    return 1


class Walk:
    """The reader as the script drives it; each step appends commands and follows their effect."""

    def __init__(self, rows, menus, seed):
        self.rows, self.menus, self.rng = rows, menus, Rng(seed)
        self.lines = []
        self.events = 0
        self.last_row = {m: 1 for m in range(1, 101)}
        self.bookmarks = [0] * 11  # the rows of bookmarks 1..10
        self.menu, self.selected = 1, 1
        self.state = "picture"  # the logo comes first
        self.pictures_left = 1
        self.return_to = "menu"  # where an article goes back to: its menu, or a bookmark's
        self.return_to_viewer = False  # the picture was the article's own
        self.viewer_row = 0
        self.level, self.target, self.component = None, 1, 1
        self.visits = {"articles": set(), "pictures": 0, "editor": 0, "menus": set()}
        self.checkpoints = []

    # -- output
    def key(self, name):
        self.lines.append("key " + name)
        self.events += 1

    def click(self, column, row, button="left"):
        self.lines.append("click %d %d%s" % (column, row, "" if button == "left" else " right"))
        self.events += 1

    # -- moves between states
    def enter_menu(self, menu):
        self.menu, self.state = menu, "menu"
        self.selected = self.last_row[menu]
        self.visits["menus"].add(menu)

    def leave_menu(self, key):
        """RunMenu returns: it keeps the bar's place for the next time."""
        self.last_row[self.menu] = self.selected
        if key == "esc":
            self.enter_menu(parent(self.menu))
            return
        position = self.menus[self.menu][self.selected - 1]
        row = self.rows[position]
        kind = row["kind"]
        if kind in ARTICLE_KINDS:
            self.open_article(position, "menu")
        elif kind == 3:
            self.state, self.level, self.target = "editor", "targets", 1
            self.visits["editor"] += 1
        elif kind in (6, 13):
            self.state, self.return_to = "picture", "menu"
            self.pictures_left = 5 if kind == 13 else 1
        elif kind == 8:
            self.enter_menu(int(row["target"]))
        elif kind in (9, 10, 14):
            self.enter_menu(10)
        else:  # load, save, defaults: the same menu again
            self.enter_menu(self.menu)

    def open_article(self, position, via):
        self.state, self.viewer_row, self.return_to = "viewer", position, via
        self.visits["articles"].add(position)

    def leave_article(self):
        menu = self.rows[self.viewer_row]["menu"]
        if self.return_to == "bookmark":
            # The menu carries on in the bookmarked row's menu, on that row.
            self.menu, self.state = menu, "menu"
            self.selected = self.menus[menu].index(self.viewer_row) + 1
            self.visits["menus"].add(menu)
        else:
            self.enter_menu(self.menu)

    # -- one random step in each state
    def step_menu(self):
        count = len(self.menus[self.menu])
        position = self.menus[self.menu][self.selected - 1]
        r = self.rng.below(100)
        if r < 32:
            up = self.rng.chance(50)
            self.key("Up" if up else "Down")
            self.selected = (self.selected - 2) % count + 1 if up else self.selected % count + 1
        elif r < 37:
            home = self.rng.chance(50)
            self.key("Home" if home else "End")
            self.selected = 1 if home else count
        elif r < 62:
            if self.rows[position]["kind"] == 2:  # never LOGOUT: the run would end
                self.key("Down")
                self.selected = self.selected % count + 1
            else:
                self.key("Enter")
                self.leave_menu("enter")
        elif r < 72:
            if self.menu == 1:  # never Esc in the main menu
                self.key("Up")
                self.selected = (self.selected - 2) % count + 1
            elif self.rng.chance(70):
                self.key("Esc")
                self.leave_menu("esc")
            else:
                self.click(1 + self.rng.below(80), self.rng.pick([1, 2, 3, 24, 25]), "right")
                self.leave_menu("esc")
        elif r < 79:
            n = 1 + self.rng.below(10)
            self.key(("Alt+F%d" % n) if self.rng.chance(60) else "Alt+%d" % (n % 10))
            if self.bookmarks[n]:
                self.open_article(self.bookmarks[n], "bookmark")
        elif r < 87:
            self.key(self.rng.pick(list("abcxyz0123456789") + ["PgDn", "PgUp", "F5", "Tab",
                                                               "Space", "Left", "Right"]))
        elif r < 94:
            # The rows a menu window never covers.
            row = self.rng.pick([1, 2, 3, 24, 25])
            if self.menu == 1 or self.rng.chance(60):
                self.click(1 + self.rng.below(80), row)
            else:
                self.click(1 + self.rng.below(80), row, "right")
                self.leave_menu("esc")
        else:
            self.lines.append("wait %d" % (10 + self.rng.below(400)))

    def step_viewer(self):
        r = self.rng.below(100)
        has_picture = self.rows[self.viewer_row]["target"] in WITH_PICTURE
        if r < 40:
            self.key(self.rng.pick(["Up", "Down", "PgUp", "PgDn", "Home", "End", "Left"]))
        elif r < 50:
            n = 1 + self.rng.below(10)
            self.key(("Ctrl+F%d" if self.rng.chance(50) else "Shift+F%d") % n)
            self.bookmarks[n] = self.viewer_row
        elif r < 53:
            self.key(self.rng.pick(["p", "P"]))
        elif r < 58:
            self.key(self.rng.pick(["k", "K"]))
            if has_picture:
                self.state, self.return_to_viewer, self.pictures_left = "picture", True, 1
        elif r < 70:
            self.key("Esc")
            self.leave_article()
        elif r < 88:
            # The status line, but never the picture label: a press held there would show it
            # again until the button is let go.
            column = self.rng.pick(list(range(1, 50)) + list(range(55, 81)))
            if self.rng.chance(75):
                self.click(column, 25)
                if 40 <= column <= 45:
                    self.leave_article()
            else:
                self.click(column, 25, "right")
        elif r < 93:
            self.click(1 + self.rng.below(80), 1 + self.rng.below(24), "right")
            self.leave_article()
        else:
            self.key(self.rng.pick(list("abqz19")))

    def step_picture(self):
        # Keys only: a press held from one picture of a series would also end the next one.
        self.key(self.rng.pick(["Space", "Enter", "a", "Esc", "Down", "F1", "k"]))
        self.pictures_left -= 1
        self.visits["pictures"] += 1
        if self.pictures_left == 0:
            if self.return_to_viewer:
                self.return_to_viewer = False
                self.state = "viewer"
            else:
                self.enter_menu(self.menu)

    def leave_editor(self):
        self.enter_menu(10)

    def step_editor(self):
        rng = self.rng
        r = rng.below(100)
        if self.level == "targets":
            if r < 45:
                name = rng.pick(["Home", "Up", "End", "Down"])
                self.key(name)
                self.target = {"Home": 1, "End": 12}.get(name, self.target + (-1 if name == "Up" else 1))
                self.target = 12 if self.target < 1 else 1 if self.target > 12 else self.target
            elif r < 75:
                if rng.chance(60):
                    self.key("Enter")
                else:
                    self.target = 1 + rng.below(12)
                    self.click(49 + rng.below(18), 9 + self.target)
                self.choose_target()
            elif r < 80:
                self.key("Esc") if rng.chance(60) else self.click(40, 2, "right")
                self.leave_editor()
            else:
                self.key(rng.pick(["a", "PgDn", "Left", "Right", "Space"]))
        elif self.level == "grid":
            if r < 60:
                self.key(rng.pick(["Up", "Down", "Left", "Right"]))
            elif r < 90:
                if rng.chance(50):
                    self.key("Enter")
                else:
                    self.click(15 + rng.below(32), 5 + rng.below(8))
                self.level, self.component = "components", 1
            else:
                self.key("Esc") if rng.chance(50) else self.click(70, 3, "right")
                self.leave_editor()
        elif self.level == "components":
            if r < 50:
                name = rng.pick(["Home", "Up", "End", "Down"])
                self.key(name)
                self.component = {"Home": 1, "End": 3}.get(
                    name, self.component + (-1 if name == "Up" else 1))
                self.component = 3 if self.component < 1 else 1 if self.component > 3 else self.component
            elif r < 85:
                if rng.chance(60):
                    self.key("Enter")
                else:
                    self.component = 1 + rng.below(3)
                    self.click(49 + rng.below(18), 5 + self.component)
                self.level = "targets" if self.component == 3 else "palette"
            else:
                self.key("Esc") if rng.chance(50) else self.click(5, 24, "right")
                self.level = "targets"
        else:  # palette
            if r < 55:
                self.key(rng.pick(["Up", "Down", "Left", "Right"]))
            elif r < 85:
                if rng.chance(50):
                    self.key("Enter")
                    self.level = "targets"
                else:
                    column = 16 + rng.below(20)
                    self.click(column, 14 + rng.below(8))
                    # A foreground swatch while a background is chosen only moves the cursor.
                    if not ((column - 6) // 10 == 2 and self.component == 1):
                        self.level = "targets"
            else:
                self.key("Esc") if rng.chance(50) else self.click(75, 22, "right")
                self.level = "targets"

    def choose_target(self):
        if self.target == 12:
            self.leave_editor()
        elif self.target == 1:
            self.level = "grid"
        elif self.target == 10:
            self.level, self.component = "palette", 1
        else:
            self.level, self.component = "components", 1

    def checkpoint(self, name):
        if self.state == "menu":
            position = self.menus[self.menu][self.selected - 1]
            expect = [self.rows[position]["title"]]
        elif self.state == "viewer":
            expect = ["Vissza", "Sor:", self.rows[self.viewer_row]["title"][:60]]
        else:
            expect = ["Egy karakter", "Villogás", "Háttérszín"]
        self.lines.append("text " + name)
        self.checkpoints.append({"file": name, "state": self.state, "expect": expect})

    def leave(self):
        """From wherever the walk is, out by the ordinary ways, and the final screen dumped."""
        for _ in range(20):
            if self.state == "picture":
                self.step_picture()
            elif self.state == "viewer":
                self.key("Esc")
                self.leave_article()
            elif self.state == "editor":
                self.key("Esc")
                if self.level in ("targets", "grid"):
                    self.leave_editor()
                else:
                    self.level = "targets"
            elif self.menu != 1:
                self.key("Esc")
                self.leave_menu("esc")
            else:
                self.key("Esc")
                self.lines.append("text end.txt")
                return
        sys.exit("soak_script: the walk cannot find its way out")

    def run(self, events, every):
        next_checkpoint = every
        while self.events < events:
            if self.events >= next_checkpoint and self.state != "picture":
                self.checkpoint("cp%06d.txt" % self.events)
                next_checkpoint += every
            getattr(self, "step_" + self.state)()
        self.leave()


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "check":
        return check(sys.argv[2], sys.argv[3])
    if len(sys.argv) != 6:
        sys.exit("usage: soak_script.py TABLE_SOURCE EVENTS SEED SCRIPT PLAN | check PLAN FOLDER")
    source, events, seed, script, plan = sys.argv[1:]
    rows, menus = read_table(open(source, encoding="utf-8").read())
    walk = Walk(rows, menus, int(seed))
    walk.run(int(events), 2000)
    with open(script, "w", encoding="utf-8") as out:
        out.write("\n".join(walk.lines) + "\n")
    visits = walk.visits
    with open(plan, "w", encoding="utf-8") as out:
        json.dump({"checkpoints": walk.checkpoints, "bookmarks": walk.bookmarks[1:]}, out)
    print("events %d, commands %d, articles %d of %d, pictures %d, editor %d, menus %s" % (
        walk.events, len(walk.lines), len(visits["articles"]),
        sum(1 for r in rows.values() if r["kind"] in ARTICLE_KINDS), visits["pictures"],
        visits["editor"], sorted(visits["menus"])))


def check(plan_path, folder):
    plan = json.load(open(plan_path, encoding="utf-8"))
    bad = 0
    for point in plan["checkpoints"]:
        screen = open(folder + "/" + point["file"], encoding="utf-8").read()
        missing = [text for text in point["expect"] if text not in screen]
        if missing:
            bad += 1
            if bad <= 5:
                print("%s (%s): missing %s" % (point["file"], point["state"], missing))
    rows = list(open(folder + "/VX11.KJL", "rb").read()[0::5])
    if rows != plan["bookmarks"]:
        bad += 1
        print("bookmark rows %s, the walk expected %s" % (rows, plan["bookmarks"]))
    print("checkpoints %d, not as expected %d" % (len(plan["checkpoints"]), bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
