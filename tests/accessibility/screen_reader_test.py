"""What a screen reader gets from the popups, asked through AT-SPI as Orca asks:

  focus    after focusLinks() and after every Tab and Shift+Tab, the last focus
           event is the framed link's, and it is the only focused object;
  reading  a wrapped toast is a notification when it shows, and its text reads
           each word once by character, word and line, each character inside
           the popup and found again at its place; each link reads its own text,
           tells where it leads and keeps its target in its press action;
  changes  a text changed while the popup is shown reaches the client as a new
           name, removed and inserted text and new links;
  classic  the classic popup is a notification with its text and its links,
           which can be pressed.

    screen_reader_test.py CASE SUBJECT    (under scripts/accessibility-session)
"""

import sys

import pyatspi

from atspi_client import Failure, Session, children, is_focus_event, same

TOAST = ('Moved 3 files to the folder you chose. <a href="undo">Undo</a> or '
         '<a href="file:///home/me/Moved">open the folder</a>.')
SHOWN = "Moved 3 files to the folder you chose. Undo or open the folder."
WORDS = ["Moved", "3", "files", "to", "the", "folder", "you", "chose", "Undo", "or", "open",
         "the", "folder"]


def check(condition, message):
    if not condition:
        raise Failure(message)


def expect_equal(actual, expected, what):
    check(actual == expected, "%s: %r, expected %r" % (what, actual, expected))


def segments(text, boundary):
    """The text read from its start, segment after segment."""
    read = []
    offset = 0
    while offset < text.characterCount:
        segment, start, end = text.getTextAtOffset(offset, boundary)
        expect_equal(start, offset, "where a segment starts")
        check(end > offset, "a segment at %d ends after it" % offset)
        read.append(segment)
        offset = end
    return read


def inside(inner, outer):
    """Whether the box (x, y, width, height) `inner` lies inside `outer`."""
    x, y, width, height = inner
    left, top, outer_width, outer_height = outer
    return left <= x and x + width <= left + outer_width and top <= y and y + height <= top + outer_height


def text_of(accessible):
    """The Text interface of `accessible`."""
    try:
        return accessible.queryText()
    except NotImplementedError:
        raise Failure("%s %r has no Text interface" % (accessible.getRoleName(), accessible.name))


def extents(accessible):
    return tuple(accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))


def focus_follows_the_frame(session):
    session.command('text Saved. <a href="undo">Undo</a> or <a href="https://example.com/why">'
                    'read why</a>.')
    session.command("show")
    window = session.notification("Saved.")
    links = children(window)
    expect_equal([link.name for link in links], ["Undo", "read why"], "the links")
    steps = [("focusLinks()", None, 0), ("Tab", "Tab", 1), ("Tab again", "Tab", 0),
             ("Shift+Tab", "shift+Tab", 1)]
    for step, keys, framed in steps:
        before = len(session.events)
        if keys is None:
            session.command("focus")
        else:
            session.key(keys)
        session.wait_until(lambda: any(is_focus_event(e) and same(e.source, links[framed])
                                       for e in session.events[before:]),
                           "the focus on link %d after %s" % (framed, step))
        session.settle()
        last = [e for e in session.events if is_focus_event(e)][-1]
        check(same(last.source, links[framed]),
              "after %s the last focus event is %r, not link %d's" % (step, last, framed))
        focused = session.focused()
        check(len(focused) == 1 and same(focused[0], links[framed]),
              "after %s the focused objects are %s, not link %d alone"
              % (step, [(o.getRoleName(), o.name) for o in focused], framed))


def reading(session):
    session.command("width 200")
    session.command("text " + TOAST)
    before = len(session.events)
    session.command("toast")
    window = session.notification("Moved")
    check(any(e.type == "object:state-changed:showing" and e.detail1 == 1
              and e.role == pyatspi.ROLE_NOTIFICATION and e.name == SHOWN
              for e in session.events[before:]),
          "the toast was not announced as a notification showing its text")
    text = text_of(window)
    expect_equal(text.getText(0, -1), SHOWN, "the text")
    expect_equal("".join(segments(text, pyatspi.TEXT_BOUNDARY_CHAR)), SHOWN, "by character")
    words = segments(text, pyatspi.TEXT_BOUNDARY_WORD_START)
    expect_equal("".join(words), SHOWN, "by word")
    expect_equal([w for w in words if w[0].isalnum()], WORDS, "the words read")
    lines = segments(text, pyatspi.TEXT_BOUNDARY_LINE_START)
    expect_equal("".join(lines), SHOWN, "by line")
    check(len(lines) >= 2, "the toast wraps: %r" % lines)

    popup = extents(window)
    line_tops = []
    offset = 0
    for line in lines:
        tops = set()
        for i in range(offset, offset + len(line)):
            x, y, width, height = box = text.getCharacterExtents(i, pyatspi.DESKTOP_COORDS)
            check(width > 0 and inside(box, popup), "character %d (%r) at %s, outside the popup at %s"
                  % (i, SHOWN[i], box, popup))
            found = text.getOffsetAtPoint(x + width // 2, y + height // 2, pyatspi.DESKTOP_COORDS)
            expect_equal(found, i, "the character found at character %d's place" % i)
            tops.add(y)
        expect_equal(len(tops), 1, "the tops of the characters of line %r" % line)
        line_tops.append(tops.pop())
        offset += len(line)
    expect_equal(line_tops, sorted(set(line_tops)), "the lines' tops, going down")

    expected = [("Undo", "", "undo"),
                ("open the folder", "/home/me/Moved", "file:///home/me/Moved")]
    links = children(window)
    expect_equal(len(links), len(expected), "the links")
    for link, (name, description, target) in zip(links, expected):
        expect_equal(link.getRole(), pyatspi.ROLE_LINK, "a link's role")
        expect_equal(link.name, name, "a link's name")
        expect_equal(link.description, description, "what link %r does" % name)
        link_text = text_of(link)
        expect_equal(link_text.getText(0, -1), name, "the text of link %r" % name)
        start = SHOWN.index(name)
        for i in range(len(name)):
            expect_equal(link_text.getCharacterExtents(i, pyatspi.DESKTOP_COORDS),
                         text.getCharacterExtents(start + i, pyatspi.DESKTOP_COORDS),
                         "character %d of link %r" % (i, name))
        action = link.queryAction()
        expect_equal(action.getName(0), "Press", "link %r's action" % name)
        expect_equal(action.getDescription(0), target, "where link %r leads" % name)


def changes(session):
    session.command('text Saved. <a href="undo">Undo</a>')
    session.command("show")
    window = session.notification("Saved.")
    expect_equal(text_of(window).getText(0, -1), "Saved. Undo", "the text first")
    before = len(session.events)
    session.command('text Moved. <a href="undo">Undo</a> or <a href="open">open it</a>')
    now = "Moved. Undo or open it"

    def arrived(kind, data=None):
        return any(e.type == kind and same(e.source, window) and (data is None or e.data == data)
                   for e in session.events[before:])
    session.wait_until(lambda: arrived("object:property-change:accessible-name"), "the new name")
    session.wait_until(lambda: arrived("object:text-changed:delete", "Saved. Undo"),
                       "the text removed")
    session.wait_until(lambda: arrived("object:text-changed:insert", now), "the text inserted")
    session.wait_until(lambda: arrived("object:children-changed:add"), "the link added")
    expect_equal(window.name, now, "the name")
    expect_equal(text_of(window).getText(0, -1), now, "the text")
    expect_equal([link.name for link in children(window)], ["Undo", "open it"], "the links")


def classic(session):
    session.command('classic Classic <a href="first">first</a> and '
                    '<a href="https://example.com/second?x=1">second</a>')
    window = session.notification("Classic")
    expect_equal(text_of(window).getText(0, -1), "Classic first and second\n",
                 "the text (each line of the component's text ends in a line break)")
    links = children(window)
    expect_equal([(link.getRole(), link.name, link.description) for link in links],
                 [(pyatspi.ROLE_LINK, "first", ""),
                  (pyatspi.ROLE_LINK, "second", "example.com/second")], "the links")
    popup = extents(window)
    for link, target in zip(links, ["first", "https://example.com/second?x=1"]):
        check(inside(extents(link), popup), "link %r lies outside the popup" % link.name)
        check(link.queryAction().doAction(0), "pressing link %r" % link.name)
        session.heard("clicked " + target)


CASES = {"focus": focus_follows_the_frame, "reading": reading, "changes": changes,
         "classic": classic}


def main():
    case, subject = sys.argv[1], sys.argv[2]
    session = Session(subject)
    try:
        CASES[case](session)
        session.close()
    except Failure as failure:
        print("FAILED %s: %s" % (case, failure))
        for event in session.events:
            print("  event:", event)
        return 1
    finally:
        if session.program.poll() is None:
            session.program.kill()
    print("passed %s" % case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
