#!/usr/bin/python3
"""The browser page against the native program, pixel for pixel.

    page_test.py CASE --page DIR --kurvex BINARY [--out DIR]

Each case drives the page in headless Chromium with real key presses and
mouse clicks, and compares the canvas with the screen the native headless
program ends with for the same input. Missing pieces skip the test (exit
77), or fail it where KURVEX_REQUIRE_WEB=1 (CI). On a difference both
pictures are left in --out.
"""
import argparse
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kurvex_page  # noqa: E402

PLOT = 'Y=SIN(X)*COS(2*X)+X^2/3'
AXIS_INFO_LABEL = (370, 9)  # a pixel of the "Axis Info" label on the VGA menu bar


class Case:
    def __init__(self, page, kurvex, out, work):
        self.page, self.kurvex, self.out, self.work = page, kurvex, out, work
        self.compared = 0

    def same(self, what, native):
        """The canvas must come to equal the native screen.

        While it differs the page is settled and looked at again, for up to ten
        seconds: on a loaded machine it has been seen to report rest before the
        screen answering its last key was shown. A screen that never comes
        still fails, with the page's state in the message.
        """
        end = time.time() + 10
        shown = self.page.canvas()
        diff = kurvex_page.differences(shown, native)
        while diff is not None and time.time() < end:
            time.sleep(0.2)
            self.page.settle()
            shown = self.page.canvas()
            diff = kurvex_page.differences(shown, native)
        self.compared += 1
        if diff is not None:
            diff += '; the page: %s' % self.page.state()
            stem = os.path.join(self.out, what.replace(' ', '-'))
            kurvex_page.write_png(stem + '-page.png', *shown)
            kurvex_page.write_png(stem + '-native.png', *native)
            raise AssertionError('%s: the page and the native screen differ: %s (pictures in %s-*.png)' %
                                 (what, diff, stem))
        print('%s: the same %dx%d screen' % (what, native[0], native[1]))

    def native(self, script, mode='VGA', folder=None):
        folder = folder or tempfile.mkdtemp(dir=self.work)
        return kurvex_page.native_screen(self.kurvex, script, mode, folder)


def title(mode):
    def run(c):
        c.page.open('?mode=' + mode)
        c.same('title page in ' + mode, c.native(None, mode))
    return run


def keyboard_plot(c):
    from selenium.webdriver.common.keys import Keys
    c.page.open('?mode=VGA')
    c.page.keys(Keys.ENTER, (Keys.ALT, 'e'), PLOT, Keys.ENTER, (Keys.ALT, 'g'))
    c.page.settle()
    c.same('a plot typed at the keyboard',
           c.native('key Enter\nkey Alt+E\ntype %s\nkey Enter\nkey Alt+G\nidle\n' % PLOT))
    # The page as the browser shows it, for the README (docs/web/page.png).
    c.page.driver.save_screenshot(os.path.join(c.out, 'web-page.png'))


def menu_click(c):
    from selenium.webdriver.common.keys import Keys
    c.page.open('?mode=VGA')
    c.page.keys(Keys.ENTER)
    c.page.settle()
    c.page.click(*AXIS_INFO_LABEL)
    c.page.leave_canvas()
    c.page.settle()
    c.same('a click on the Axis Info label', c.native('key Enter\nclick left %d %d\nidle\n' % AXIS_INFO_LABEL))


def exit_question(c):
    c.page.open('?mode=VGA')
    from selenium.webdriver.common.keys import Keys
    c.page.keys(Keys.ENTER, 'x')
    c.page.settle()
    c.same('the exit question', c.native('key Enter\nkey x\nidle\n'))
    c.page.keys('n')
    c.page.settle()
    c.same('the exit question answered No', c.native('key Enter\nkey x\nkey n\nidle\n'))
    c.page.keys('x', 'y')
    st = c.page.settle()
    if not st['ended'] or st['exitCode'] != 0:
        raise AssertionError('Exit, Yes did not end the program with code 0: %s' % st)
    text = c.page.driver.execute_script("return document.getElementById('ended').innerText")
    shown = c.page.driver.execute_script("return getComputedStyle(document.getElementById('ended')).display")
    if 'Kurvex has ended' not in text or 'Reload the page' not in text or shown == 'none':
        raise AssertionError('the page does not say that Kurvex has ended: %r (%s)' % (text, shown))
    hidden = c.page.driver.execute_script("return getComputedStyle(document.getElementById('screen')).display")
    if hidden != 'none':
        raise AssertionError('the screen is still shown after the end')
    print('Exit, Yes: the page says %r' % ' '.join(text.split()))


def mouse_plot(c):
    """An equation typed and graphed with clicks alone, on a phone's screen, by finger and by mouse.

    However long the press, it makes one choice: Enter Equation opens the
    entry line for the typing, and Graph plots once.
    """
    from selenium.webdriver.common.actions import interaction
    from selenium.webdriver.common.actions.action_builder import ActionBuilder
    from selenium.webdriver.common.actions.mouse_button import MouseButton
    from selenium.webdriver.common.actions.pointer_input import PointerInput
    from selenium.webdriver.common.keys import Keys
    equation = 'Y=X*X/4-3'
    title, enter_equation, graph = (320, 300), (265, 8), (173, 8)  # VGA: the graph area and two labels
    c.page.driver.set_window_size(390, 844)

    def press(spot, hold_s, kind):
        px, py = c.page.point_of(*spot)
        pointer = PointerInput(kind, 'finger' if kind == interaction.POINTER_TOUCH else 'mouse')
        actions = ActionBuilder(c.page.driver, mouse=pointer)
        actions.pointer_action.move_to_location(px, py).pointer_down(MouseButton.LEFT).pause(hold_s)
        actions.pointer_action.pointer_up(MouseButton.LEFT)
        before = c.page.count('released')
        actions.perform()
        c.page.wait_delivered('released', before + 1)
        c.page.settle()

    native = c.native('click left %d %d\nclick left %d %d\ntype %s\nkey Enter\nclick left %d %d\nidle\n' %
                      (title + enter_equation + (equation,) + graph))
    for kind in (interaction.POINTER_TOUCH, interaction.POINTER_MOUSE):
        for hold_s in (0.08, 0.15, 0.3):
            c.page.open('?mode=VGA')
            press(title, hold_s, kind)
            press(enter_equation, hold_s, kind)
            c.page.keys(equation, Keys.ENTER)
            press(graph, hold_s, kind)
            c.page.leave_canvas()
            c.page.settle()
            c.same('%s presses of %d ms' % (kind, hold_s * 1000), native)


# The graph background set to cyan, then the menu palette saved.
SAVE_PALETTE = 'key Enter\nkey m\nkey b\nkey Down\nkey Down\nkey Enter\nkey Esc\nkey Esc\nkey m\nkey s\nidle\n'


def palette_reload(c):
    from selenium.webdriver.common.keys import Keys
    c.page.open('?mode=VGA')
    c.page.keys(Keys.ENTER, 'm', 'b', Keys.DOWN, Keys.DOWN, Keys.ENTER, Keys.ESCAPE, Keys.ESCAPE, 'm', 's')
    c.page.settle()
    folder = tempfile.mkdtemp(dir=c.work)
    c.same('the palette saved', c.native(SAVE_PALETTE, folder=folder))
    with open(os.path.join(folder, 'EGAVGA.PAL'), 'rb') as f:
        saved = f.read()
    kept = c.page.driver.execute_script("return localStorage.getItem('kurvex-file:EGAVGA.PAL')")
    if kept is None or bytes(ord(ch) for ch in kept) != saved:
        raise AssertionError('the page keeps %r, the native program saved %r' % (kept, saved))
    c.page.driver.refresh()
    c.page.settle()
    c.same('the title page after a reload', c.native(None, folder=folder))


def palette_refused(c):
    # A storage that refuses the file: the program's own message, as when the disk refuses it.
    from selenium.webdriver.common.keys import Keys
    c.page.open('?mode=VGA')
    c.page.driver.execute_script(
        "Storage.prototype.setItem = function() { throw new DOMException('full', 'QuotaExceededError'); };")
    c.page.keys(Keys.ENTER, 'm', 'b', Keys.DOWN, Keys.DOWN, Keys.ENTER, Keys.ESCAPE, Keys.ESCAPE, 'm', 's')
    c.page.settle()
    folder = tempfile.mkdtemp(dir=c.work)
    os.mkdir(os.path.join(folder, 'EGAVGA.PAL.blocked'))
    # Natively a palette file that is a directory cannot be replaced (nor read: one more key at the start).
    os.rename(os.path.join(folder, 'EGAVGA.PAL.blocked'), os.path.join(folder, 'EGAVGA.PAL'))
    c.same('the palette refused', c.native('key Enter\n' + SAVE_PALETTE, folder=folder))


def screenshot_download(c):
    # F12 and the button download the screen without the pointer, under the next free number.
    import time
    from selenium.webdriver.common.keys import Keys
    downloads = tempfile.mkdtemp(dir=c.work)
    c.page.driver.execute_cdp_cmd('Browser.setDownloadBehavior', {'behavior': 'allow', 'downloadPath': downloads})
    c.page.open('?mode=EGA')
    c.page.click(100, 100)  # the pointer is over the canvas: the picture must not show it
    c.page.keys(Keys.F12)
    c.page.settle()
    native = c.native('key Enter\n', 'EGA')
    # The canvas shows the program's arrow at the pointer, and nothing else beside the screen.
    w, h, shown = c.page.canvas()
    changed = [(i // 3 % w, i // 3 // w) for i in range(0, len(shown), 3) if shown[i:i + 3] != native[2][i:i + 3]]
    if not changed or any(not (100 <= x < 111 and 100 <= y < 117) for x, y in changed) or \
            shown[3 * (100 * w + 100):3 * (100 * w + 100) + 3] != b'\0\0\0':
        raise AssertionError('the pointer is not drawn as the arrow at (100, 100): %s' % changed[:10])
    print('the canvas shows the arrow at the pointer over the native screen')
    c.page.driver.find_element('id', 'shot').click()
    for name in ('kurvex-0001.png', 'kurvex-0002.png'):
        path = os.path.join(downloads, name)
        end = time.time() + 20
        while not os.path.isfile(path) and time.time() < end:
            time.sleep(0.05)
        if not os.path.isfile(path):
            raise AssertionError('no %s was downloaded (%s)' % (name, os.listdir(downloads)))
        with open(path, 'rb') as f:
            picture = kurvex_page.read_png(f.read())
        diff = kurvex_page.differences(picture, native)
        if diff is not None:
            raise AssertionError('%s is not the native screen: %s' % (name, diff))
        print('%s: the native screen, pixel for pixel' % name)


def hardware_switch(c):
    # The canvas takes the new mode's size.
    from selenium.webdriver.common.keys import Keys
    c.page.open('?mode=VGA')
    c.page.keys(Keys.ENTER, 'h', 'c')
    c.page.settle()
    c.same('the switch to CGA', c.native('key Enter\nkey h\nkey c\nidle\n'))
    c.page.keys('h', 'e')
    c.page.settle()
    c.same('the switch on to EGA', c.native('key Enter\nkey h\nkey c\nkey h\nkey e\nidle\n'))


def sound_and_full_screen(c):
    # Sound only once a key or a click has allowed it; Alt+Enter is the page's, not the program's.
    import time
    from selenium.webdriver.common.keys import Keys
    st = c.page.open('?mode=VGA')
    if st['sound'] != 'not yet allowed' or st['tones'] != 0:
        raise AssertionError('sound before any key or click: %s' % st)
    c.page.keys(Keys.ENTER, (Keys.ALT, 'l'))
    end = time.time() + 10
    while c.page.state()['tones'] == 0 and time.time() < end:
        time.sleep(0.05)
    st = c.page.state()
    if st['sound'] != 'allowed' or st['tones'] == 0:
        raise AssertionError('the brainstorm played nothing after a key: %s' % st)
    print('the brainstorm played %d tones once a key had allowed sound' % st['tones'])
    c.page.keys(Keys.ESCAPE)
    c.page.settle()
    def full_screen_becomes(wanted):
        end = time.time() + 10
        while time.time() < end:
            if c.page.driver.execute_script("return !!document.fullscreenElement") == wanted:
                return True
            time.sleep(0.05)
        return False
    c.page.keys((Keys.ALT, Keys.ENTER))
    if not full_screen_becomes(True):
        raise AssertionError('Alt+Enter did not switch the page to full screen')
    c.page.keys((Keys.ALT, Keys.ENTER))
    if not full_screen_becomes(False):
        raise AssertionError('Alt+Enter did not switch full screen off')
    c.page.settle()
    c.same('the screen after the brainstorm and two Alt+Enter', c.native('key Enter\nkey Alt+L\nkey Esc\nidle\n'))


# X from -1E20 to 1E20: every sample is written into the postfix text with all
# the digits of its whole part and read back as a long number, through the C
# library of the browser build.
LARGE = ('Y=X/100000000000/100000000',
         ['key Enter', 'key a', 'key x', 'key n', 'key Esc', 'type -1E20', 'key Enter', 'key x', 'key Esc',
          'type 1E20', 'key Enter', 'key a', 'key Esc', 'type 2E19', 'key Enter', 'key Esc', 'key Esc', 'key Esc',
          'key Alt+E'])


def large_numbers(c):
    equation, lines = LARGE
    lines = lines + ['type ' + equation, 'key Enter', 'key Alt+G']
    c.page.open('?mode=VGA')
    c.page.keys(*kurvex_page.strokes(lines))
    c.page.settle()
    c.same('a plot of numbers of twenty digits', c.native('\n'.join(lines + ['idle']) + '\n'))


CASES = {
    'title-vga': title('VGA'),
    'title-ega': title('EGA'),
    'title-cga': title('CGA'),
    'keyboard-plot': keyboard_plot,
    'menu-click': menu_click,
    'mouse-plot': mouse_plot,
    'exit-question': exit_question,
    'palette-reload': palette_reload,
    'palette-refused': palette_refused,
    'screenshot-download': screenshot_download,
    'hardware-switch': hardware_switch,
    'large-numbers': large_numbers,
    'sound-and-full-screen': sound_and_full_screen,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('case', choices=sorted(CASES))
    parser.add_argument('--page', required=True, help='the folder of the built page (index.html)')
    parser.add_argument('--kurvex', required=True, help='the native program')
    parser.add_argument('--out', default=None, help='where pictures are left (default: a temporary folder)')
    args = parser.parse_args()
    args.page, args.kurvex = os.path.abspath(args.page), os.path.abspath(args.kurvex)
    kurvex_page.check_prerequisites(args.page, args.kurvex)
    out = args.out or tempfile.mkdtemp(prefix='kurvex-web-')
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp(prefix='kurvex-web-native-')
    try:
        with kurvex_page.Page(args.page) as page:
            CASES[args.case](Case(page, args.kurvex, out, work))
    except AssertionError as e:
        print('FAILED:', e)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == '__main__':
    sys.exit(main())
