#!/usr/bin/python3
"""The browser page against the native program, pixel for pixel.

    page_test.py CASE --page DIR --kurvex BINARY [--out DIR]

Each case drives the page in headless Chromium with real key presses and
mouse clicks, and compares the canvas with the screen the native headless
program ends with for the same input. Missing pieces skip the test (exit
77), or fail it where KURVEX_REQUIRE_WEB=1 (CI). On a difference both
pictures are left in --out.
"""
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import failure_pages  # noqa: E402
import kurvex_page  # noqa: E402

PLOT = 'Y=SIN(X)*COS(2*X)+X^2/3'
AXIS_INFO_LABEL = (370, 9)  # a pixel of the "Axis Info" label on the VGA menu bar


class Case:
    def __init__(self, page, kurvex, out, work):
        self.page, self.kurvex, self.out, self.work = page, kurvex, out, work
        self.compared = 0
        self.allowed = []  # console errors the case brings about on purpose (patterns)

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
        kurvex_page.expect_same(what, shown, native, self.out,
                                '' if diff is None else '; the page: %s' % self.page.state())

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
    focused = c.page.driver.execute_script("return document.activeElement.textContent")
    if focused != 'Start again':
        raise AssertionError('"Start again" does not have the focus after the end, %r has' % focused)
    print('Exit, Yes: the page says %r' % ' '.join(text.split()))


# The mouse way on VGA: the graph area (which closes the title page) and the
# Enter Equation and Graph labels; the native program's run of the same clicks.
MOUSE_WAY = ('Y=X*X/4-3', (320, 300), (265, 8), (173, 8))


def mouse_way_native(c):
    equation, title, enter_equation, graph = MOUSE_WAY
    return c.native('click left %d %d\nclick left %d %d\ntype %s\nkey Enter\nclick left %d %d\nidle\n' %
                    (title + enter_equation + (equation,) + graph))


def mouse_plot(c):
    """An equation typed and graphed with clicks alone, on a phone-sized page.

    However long the press, it makes one choice: Enter Equation opens the
    entry line for the typing, and Graph plots once.
    """
    from selenium.webdriver.common.actions.action_builder import ActionBuilder
    from selenium.webdriver.common.actions.mouse_button import MouseButton
    from selenium.webdriver.common.keys import Keys
    equation, title, enter_equation, graph = MOUSE_WAY

    def press(spot, hold_s):
        px, py = c.page.point_of(*spot)
        actions = ActionBuilder(c.page.driver)
        actions.pointer_action.move_to_location(px, py).pointer_down(MouseButton.LEFT).pause(hold_s)
        actions.pointer_action.pointer_up(MouseButton.LEFT)
        before = c.page.count('released')
        actions.perform()
        c.page.wait_delivered('released', before + 1)
        c.page.settle()

    native = mouse_way_native(c)
    c.page.screen_size(390, 844, 1)
    for hold_s in (0.08, 0.15, 0.3):
        c.page.open('?mode=VGA')
        press(title, hold_s)
        press(enter_equation, hold_s)
        c.page.keys(equation, Keys.ENTER)
        press(graph, hold_s)
        c.page.leave_canvas()
        c.page.settle()
        c.same('presses of %d ms' % (hold_s * 1000), native)


def touch_plot(c):
    # The same way on a phone, by finger: taps, and the keyboard app's text.
    equation, title, enter_equation, graph = MOUSE_WAY
    c.page.open('?mode=VGA')
    for spot in (title, enter_equation):
        c.page.tap(*spot)
        c.page.settle()
    c.page.insert_text(equation.lower())
    c.page.insert_text('\n')
    c.page.tap(*graph)
    # A finger leaves no pointer to move away: the arrow goes as when one leaves the canvas.
    c.page.driver.execute_script("document.getElementById('screen').dispatchEvent(new MouseEvent('mouseleave'))")
    c.page.settle()
    c.same('an equation graphed by taps', mouse_way_native(c))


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


# Ctrl with the keys the browser would take for itself (save, print, find,
# select all, bookmark, history, open, source, paste): the program's, as in
# the window, with nothing left on the console.
CTRL_KEYS = 'asdfpdhouv'


def ctrl_keys(c):
    from selenium.webdriver.common.keys import Keys
    c.page.open('?mode=VGA')
    c.page.keys(Keys.ENTER, (Keys.ALT, 'e'), 'Y=X')
    c.page.keys(*[(Keys.CONTROL, k) for k in CTRL_KEYS])
    c.page.settle()
    lines = ['key Enter', 'key Alt+E', 'type Y=X'] + ['key Ctrl+' + k.upper() for k in CTRL_KEYS] + ['idle']
    c.same('Ctrl chords in the entry line', c.native('\n'.join(lines) + '\n'))
    if not c.page.driver.current_url.startswith(c.page.base + 'index.html'):
        raise AssertionError('the browser acted on a Ctrl key: the page is now %s' % c.page.driver.current_url)


def allow_clipboard(c):
    c.page.driver.execute_cdp_cmd('Browser.grantPermissions', {
        'origin': c.page.base.rstrip('/'), 'permissions': ['clipboardReadWrite', 'clipboardSanitizedWrite']})


def paste(c):
    # Ctrl+V types the clipboard's printable characters, more than the keyboard buffer holds.
    from selenium.webdriver.common.keys import Keys
    allow_clipboard(c)
    c.page.open('?mode=VGA')
    c.page.driver.execute_async_script(
        "navigator.clipboard.writeText(arguments[0]).then(arguments[1], function(e) { arguments[1](String(e)); })",
        '\t' + PLOT.lower() + '\r\n\x07')
    c.page.keys(Keys.ENTER, (Keys.ALT, 'e'), (Keys.CONTROL, 'v'), Keys.ENTER, (Keys.ALT, 'g'))
    c.page.settle()
    c.same('an equation pasted and graphed',
           c.native('key Enter\nkey Alt+E\ntype %s\nkey Enter\nkey Alt+G\nidle\n' % PLOT))


def touch_typing(c):
    # A phone: no keyboard but the one the screen shows. A tap gives the text
    # box the focus; what the keyboard app inserts is typed; the on-screen Alt
    # makes the next letter a hot key.
    c.page.open('?mode=VGA')
    shown = c.page.driver.execute_script(
        "return [document.body.classList.contains('touch'), getComputedStyle(document.getElementById('screenkeys')).display]")
    if shown != [True, 'flex']:
        raise AssertionError('no on-screen keys on a touch screen: %s' % shown)
    c.page.tap(320, 240)  # closes the title page, as a click does
    c.page.settle()
    focus = c.page.driver.execute_script("return [document.activeElement.id, window.kurvex.keys]")
    if focus != ['typing', 'typing']:
        raise AssertionError('a tap did not give the text box the keyboard: %s' % focus)
    c.page.tap_element('key-alt')
    c.page.insert_text('e')
    # A word composed and corrected as it is typed (SIM, then SIN), the rest inserted at once.
    c.page.compose(['y', 'y=', 'y=s', 'y=sim', 'y=si', 'y=sin'], 'y=sin')
    c.page.insert_text(PLOT.lower()[len('y=sin'):])
    c.page.insert_text('\n')  # the keyboard app's Enter
    c.page.tap_element('key-alt')
    c.page.insert_text('g')
    c.page.settle()
    native = c.native('click left 320 240\nkey Alt+E\ntype %s\nkey Enter\nkey Alt+G\nidle\n' % PLOT)
    c.same('a plot typed on a touch screen', native)
    # The page on the phone down to its hint line, for the README (docs/web/touch.png).
    import base64
    bottom = c.page.driver.execute_script("return document.getElementById('hint').getBoundingClientRect().bottom")
    shot = c.page.driver.execute_cdp_cmd('Page.captureScreenshot', {
        'format': 'png', 'clip': {'x': 0, 'y': 0, 'width': PHONE['touch-typing'][0], 'height': bottom + 8, 'scale': 1}})
    with open(os.path.join(c.out, 'web-touch.png'), 'wb') as f:
        f.write(base64.b64decode(shot['data']))
    # The on-screen arrows and Esc: Right on the bar (Axis Info), Down opens it, Esc closes it again.
    for key in ('Right', 'Right', 'Down', 'Esc'):
        c.page.tap_element({'Right': 'key-right', 'Down': 'key-down', 'Esc': 'key-esc'}[key])
    c.page.settle()
    c.same('the on-screen arrows and Esc',
           c.native('click left 320 240\nkey Alt+E\ntype %s\nkey Enter\nkey Alt+G\nidle\nkey Right\nkey Right\n'
                    'key Down\nkey Esc\nidle\n' % PLOT))


def click_beside(c):
    # A click beside the canvas leaves the keyboard with the program.
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys
    c.page.open('?mode=VGA')
    c.page.keys(Keys.ENTER)
    for element in ('main', 'hint'):
        target = c.page.driver.find_element('css selector', 'main' if element == 'main' else '#hint')
        ActionChains(c.page.driver).move_to_element_with_offset(target, -target.rect['width'] // 2 + 3, 0).click().perform()
    c.page.leave_canvas()
    keys = c.page.state()['keys']
    if keys != 'screen':
        raise AssertionError('a click beside the canvas took the keyboard away (%s)' % keys)
    c.page.keys((Keys.ALT, 'e'), 'Y=X', Keys.ENTER)
    c.page.settle()
    c.same('keys after a click beside the canvas', c.native('key Enter\nkey Alt+E\ntype Y=X\nkey Enter\nidle\n'))


def keys_elsewhere(c):
    # The keyboard on one of the page's buttons: the page says so, Tab goes
    # on through its buttons, and the click that gives the keys back is not
    # the program's.
    from selenium.webdriver.common.keys import Keys
    d = c.page.driver
    c.page.open('?mode=VGA')
    c.page.keys(Keys.ENTER)
    c.page.settle()
    d.execute_script("document.getElementById('shot').focus()")
    shown = d.execute_script("return [window.kurvex.keys, getComputedStyle(document.getElementById('resume')).display,"
                             " document.getElementById('resume').innerText]")
    if shown[0] != 'elsewhere' or shown[1] == 'none' or 'Click here' not in shown[2]:
        raise AssertionError('the page does not say that the keys go elsewhere: %s' % shown)
    before = c.page.state()['pushed']
    from selenium.webdriver.common.action_chains import ActionChains
    ActionChains(d).send_keys(Keys.TAB).perform()
    reached = c.page.wait_for("document.activeElement.id === 'full' && document.activeElement.id")
    if reached != 'full' or c.page.state()['pushed'] != before:
        raise AssertionError('Tab did not go on to the Full screen button (%s), or reached the program' % reached)
    # Either click gives the keys back: on the note, or anywhere on the screen (the graph area, where a
    # click would run the current menu item again).
    def click_graph():
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        actions = ActionBuilder(d)
        actions.pointer_action.move_to_location(*c.page.point_of(100, 300)).click()
        actions.perform()
    for click in (lambda: d.find_element('id', 'resume').click(), click_graph):
        d.execute_script("document.getElementById('shot').focus()")
        if c.page.state()['keys'] != 'elsewhere':
            raise AssertionError('the keys are not elsewhere with the focus on a button')
        before = c.page.state()['released']  # the presses on the canvas the program was given
        click()
        c.page.wait_for("window.kurvex.keys === 'screen'")
        time.sleep(0.2)
        st = c.page.state()
        if st['keys'] != 'screen' or st['released'] != before:
            raise AssertionError('the click that gives the keys back did not, or reached the program: %s' % st)
    c.page.leave_canvas()
    c.page.keys((Keys.ALT, 'e'), 'Y=X', Keys.ENTER)
    c.page.settle()
    c.same('keys once they are given back', c.native('key Enter\nkey Alt+E\ntype Y=X\nkey Enter\nidle\n'))
    label = d.execute_script("var s = document.getElementById('screen'); return [s.getAttribute('role'), s.getAttribute('aria-label')]")
    if label[0] != 'application' or 'Kurvex' not in (label[1] or ''):
        raise AssertionError('the canvas has no accessible name: %s' % label)
    hint = d.execute_script("var h = document.getElementById('hint'); return [h.innerText, h.getBoundingClientRect().height]")
    if 'Alt+E' not in hint[0] or 'Help' not in hint[0] or hint[1] > 30:
        raise AssertionError('no one-line start hint under the canvas: %r' % hint)
    d.find_element('id', 'helplink').click()
    if not c.page.wait_for("document.getElementById('help').open"):
        raise AssertionError('the Help link opens no help')
    ActionChains(d).send_keys(Keys.ESCAPE).perform()
    if c.page.wait_for("!document.getElementById('help').open && window.kurvex.keys === 'screen'") is not True:
        raise AssertionError('closing the help does not give the program the keys again')


def y_axis_visible(c, expect_smooth):
    """The Y axis of the VGA screen, in the browser's own picture of the page: a brighter column down the graph."""
    d = c.page.driver
    st = c.page.state()
    if st['smooth'] != expect_smooth:
        raise AssertionError('scaling is %s, expected %s' % ('smooth' if st['smooth'] else 'sharp',
                                                             'smooth' if expect_smooth else 'sharp'))
    left, top, w, h, ratio = d.execute_script(
        "var r = document.getElementById('screen').getBoundingClientRect();"
        "return [r.left, r.top, r.width, r.height, devicePixelRatio]")
    width, height, rgb = kurvex_page.read_png(d.get_screenshot_as_png())
    axis_x = 327  # the framebuffer column of the VGA screen's Y axis
    rows = range(60, 440, 7)
    faint = []
    for y in rows:
        py = int((top + (y + 0.5) * h / 480) * ratio)
        # The brightest device pixel near the axis, against the graph's blue beside it.
        cx = (left + (axis_x + 0.5) * w / 640) * ratio
        near = [rgb[3 * (py * width + px)] for px in range(int(cx - ratio) - 1, int(cx + ratio) + 2)]
        if max(near) < 60:
            faint.append(y)
    if faint:
        raise AssertionError('the Y axis is not visible at rows %s' % faint)
    print('the Y axis is visible down the graph (%d rows, %s scaling, %.2f device pixels a pixel)' %
          (len(rows), 'smooth' if expect_smooth else 'sharp', w * ratio / 640))


def narrow_page(c):
    # 390 CSS pixels at one device pixel each: fewer than the 640 of the framebuffer.
    from selenium.webdriver.common.keys import Keys
    d = c.page.driver
    c.page.screen_size(390, 700, 1)
    c.page.open('?mode=VGA')
    c.page.keys(Keys.ENTER)
    c.page.settle()
    y_axis_visible(c, True)
    d.save_screenshot(os.path.join(c.out, 'web-narrow.png'))
    # The screenshot's note beside the buttons, never over them.
    c.page.keys(Keys.F12)
    c.page.wait_for("window.kurvex.shot !== ''")
    boxes = d.execute_script(
        "function box(id) { var r = document.getElementById(id).getBoundingClientRect(); return [r.left, r.right, r.top, r.bottom]; }"
        "var n = document.getElementById('note');"
        "return [box('shot'), box('full'), box('note'), n.scrollWidth <= n.clientWidth, n.textContent]")
    shot, full, note, whole, text = boxes
    if note[0] < full[1] or note[1] > 390 or not whole or 'kurvex-0001.png' not in text:
        raise AssertionError('the note %r (%s, whole: %s) covers the buttons %s %s or leaves the page' %
                             (text, note, whole, shot, full))
    print('the note %r sits beside the buttons' % text)
    # A page opened at other sizes: 390 wide at two device pixels each, a
    # desktop window, a small one. (Chromium's emulation tells no page of a
    # new pixel ratio, so each opens afresh.)
    for size, smooth in (((390, 700, 2), False), ((1000, 800, 1), False), ((600, 500, 1), True)):
        c.page.screen_size(*size)
        c.page.open('?mode=VGA')
        c.page.keys(Keys.ENTER)
        c.page.settle()
        y_axis_visible(c, smooth)


def storage_refused(c):
    # No storage at all: screenshots are still numbered on, and the program runs.
    from selenium.webdriver.common.keys import Keys
    d = c.page.driver
    downloads = tempfile.mkdtemp(dir=c.work)
    d.execute_cdp_cmd('Browser.setDownloadBehavior', {'behavior': 'allow', 'downloadPath': downloads})
    d.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source':
        "Object.defineProperty(window, 'localStorage', {get: function() { throw new DOMException('refused', 'SecurityError'); }});"})
    c.page.open('?mode=VGA')
    c.page.keys(Keys.ENTER, Keys.F12, Keys.F12)
    names = set()
    end = time.time() + 20
    while len(names) < 2 and time.time() < end:
        names = set(os.listdir(downloads)) & {'kurvex-0001.png', 'kurvex-0002.png'}
        time.sleep(0.05)
    if names != {'kurvex-0001.png', 'kurvex-0002.png'}:
        raise AssertionError('with storage refused the screenshots are %s' % os.listdir(downloads))
    print('with storage refused the screenshots are kurvex-0001.png and kurvex-0002.png')


def storage_strays(c):
    # Entries that are not the program's, or that no file of its could be, are
    # passed over; the saved palette beside them still loads.
    folder = tempfile.mkdtemp(dir=c.work)
    c.native(SAVE_PALETTE, folder=folder)
    with open(os.path.join(folder, 'EGAVGA.PAL'), 'rb') as f:
        saved = ''.join(chr(b) for b in f.read())
    c.page.open('?mode=VGA')
    c.page.driver.execute_script(
        "localStorage.setItem('kurvex-file:..', 'x'); localStorage.setItem('kurvex-file:', 'x');"
        "localStorage.setItem('kurvex-file:a/b', 'x'); localStorage.setItem('kurvex-file:WIDE', '\u0101');"
        "localStorage.setItem('kurvex-file:.', 'x'); localStorage.setItem('another-page', 'x');"
        "localStorage.setItem('kurvex-file:EGAVGA.PAL', arguments[0]);", saved)
    c.page.driver.refresh()
    c.page.settle()
    c.same('the saved palette beside stray entries', c.native(None, folder=folder))


def idle_sleeps(c):
    # A page waiting for a key: no timer fires and the program is not woken.
    from selenium.webdriver.common.keys import Keys
    d = c.page.driver
    d.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': """
        window.timerCalls = 0;
        ['setTimeout', 'setInterval'].forEach(function(name) {
          var original = window[name];
          window[name] = function(f) {
            var rest = Array.prototype.slice.call(arguments, 1);
            return original.apply(window, [function() { window.timerCalls++; return f.apply(this, arguments); }].concat(rest));
          };
        });
        var frame = window.requestAnimationFrame;
        window.requestAnimationFrame = function(f) {
          return frame.call(window, function(t) { window.timerCalls++; f(t); });
        };"""})
    d.execute_cdp_cmd('Performance.enable', {})
    c.page.open('?mode=VGA')
    for keys in ((), (Keys.ENTER,), ((Keys.ALT, 'e'),)):  # the title page, the menu bar, the entry line
        c.page.keys(*keys)
        c.page.settle()
        time.sleep(0.5)  # a screenshot's note or a sound's end may still be due
        def counts():
            st = c.page.state()
            busy = {m['name']: m['value'] for m in d.execute_cdp_cmd('Performance.getMetrics', {})['metrics']}
            return st['timerWakes'], st['eventWakes'], d.execute_script('return window.timerCalls'), busy['TaskDuration']
        first = counts()
        time.sleep(3)
        last = counts()
        if last[:3] != first[:3]:
            raise AssertionError('the waiting page woke in 3 s: program woken by time %d, by events %d; '
                                 'timers fired %d' % tuple(b - a for a, b in zip(first[:3], last[:3])))
        print('waiting %s: no wake-up in 3 s; the page worked %.1f ms (%.3f %% of a core)' % (
            ['on the title page', 'on the menu bar', 'in the entry line'][len(keys) and (1 if keys[0] == Keys.ENTER else 2)],
            1000 * (last[3] - first[3]), 100 * (last[3] - first[3]) / 3))


CASES = {
    'title-vga': title('VGA'),
    'title-ega': title('EGA'),
    'title-cga': title('CGA'),
    'keyboard-plot': keyboard_plot,
    'menu-click': menu_click,
    'mouse-plot': mouse_plot,
    'touch-plot': touch_plot,
    'exit-question': exit_question,
    'palette-reload': palette_reload,
    'palette-refused': palette_refused,
    'screenshot-download': screenshot_download,
    'hardware-switch': hardware_switch,
    'large-numbers': large_numbers,
    'sound-and-full-screen': sound_and_full_screen,
    'ctrl-keys': ctrl_keys,
    'paste': paste,
    'touch-typing': touch_typing,
    'click-beside': click_beside,
    'keys-elsewhere': keys_elsewhere,
    'narrow-page': narrow_page,
    'storage-refused': storage_refused,
    'storage-strays': storage_strays,
    'idle-sleeps': idle_sleeps,
}
CASES.update(failure_pages.CASES)
# Cases on a phone: (width, height, pixel ratio), touch and no keyboard.
PHONE = {'touch-typing': (390, 844, 3), 'touch-plot': (390, 844, 3)}


def main():
    args = kurvex_page.case_arguments(__doc__.split('\n')[0], CASES)
    out = args.out
    work = tempfile.mkdtemp(prefix='kurvex-web-native-')
    def run(page):
        case = Case(page, args.kurvex, out, work)
        CASES[args.case](case)
        return case.allowed
    try:
        return kurvex_page.run_case(lambda: kurvex_page.Page(args.page, phone=PHONE.get(args.case)), run)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
