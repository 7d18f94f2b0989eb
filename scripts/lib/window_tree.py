"""Prints the main window as the accessibility bus shows it: the menus with their shortcuts,
the toolbar's buttons, every control with its name. same-output.sh compares two builds' dumps.

    window_tree.py TESTS_UI_FOLDER OCENIUM    (inside tests/ui/xsession.sh --atspi)

One line a node, indented by depth: role | name | description | key binding | enabled.
The grid's cells are left out: they hold no table yet.
"""

import sys

sys.path.insert(0, sys.argv[1])
import atspi_session  # noqa: E402  (from the tests folder given above)
import pyatspi  # noqa: E402


def line(node, depth):
    binding = ""
    try:
        action = node.queryAction()
        binding = ";".join(action.getKeyBinding(i) for i in range(action.nActions))
    except NotImplementedError:
        pass
    enabled = node.getState().contains(pyatspi.STATE_ENABLED)
    return "%s%s | %s | %s | %s | %s" % ("  " * depth, node.getRoleName(), node.name,
                                         node.description, binding, enabled)


def dump(node, depth=0):
    print(line(node, depth))
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None and child.getRole() != pyatspi.ROLE_TABLE_CELL:
            dump(child, depth + 1)


with atspi_session.program(sys.argv[2]) as (app, main_window):
    dump(main_window)
