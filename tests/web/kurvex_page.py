"""The browser page in headless Chromium, and the native program beside it.

Shared by the page tests (page_test.py) and the page benchmarks
(bench/web_bench.py). Needs Debian's chromium, chromium-driver and
python3-selenium; run it with /usr/bin/python3.
"""
import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import zlib

SKIPPED = 77
CHROMIUM = '/usr/bin/chromium'
CHROMEDRIVER = '/usr/bin/chromedriver'


def give_up(reason):
    """A missing piece: skipped where the web tests are optional, an error where they are required."""
    if os.environ.get('KURVEX_REQUIRE_WEB') == '1':
        print('web test: %s (KURVEX_REQUIRE_WEB=1: this is an error)' % reason)
        sys.exit(1)
    print('web test skipped: %s' % reason)
    sys.exit(SKIPPED)


def check_prerequisites(page_dir, kurvex=None):
    for path, package in ((CHROMIUM, 'chromium'), (CHROMEDRIVER, 'chromium-driver')):
        if not os.access(path, os.X_OK):
            give_up('%s is missing (Debian package %s)' % (path, package))
    try:
        import selenium  # noqa: F401
    except ImportError:
        give_up('selenium is missing for %s (Debian package python3-selenium)' % sys.executable)
    if not os.path.isfile(os.path.join(page_dir, 'index.html')):
        give_up('no page was built in %s' % page_dir)
    if kurvex is not None and not os.access(kurvex, os.X_OK):
        give_up('no native program at %s' % kurvex)


def case_arguments(description, cases, more=None):
    """The command line of a browser test, CASE --page DIR --kurvex BINARY [--out DIR], and more(parser)'s.

    The paths come back absolute, the pieces the test needs are checked (a
    missing one skips it), and args.out is a folder that exists.
    """
    import argparse
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument('case', choices=sorted(cases))
    parser.add_argument('--page', required=True, help='the folder of the built page (index.html)')
    parser.add_argument('--kurvex', required=True, help='the native program')
    parser.add_argument('--out', default=None, help='where pictures are left (default: a temporary folder)')
    if more:
        more(parser)
    args = parser.parse_args()
    args.page, args.kurvex = os.path.abspath(args.page), os.path.abspath(args.kurvex)
    check_prerequisites(args.page, args.kurvex)
    args.out = args.out or tempfile.mkdtemp(prefix='kurvex-web-')
    os.makedirs(args.out, exist_ok=True)
    return args


def run_case(open_page, run):
    """Runs one case on the page open_page() opens: run(page) returns the console patterns it allows.

    An AssertionError fails the case, and so does any other error on the
    page's console. Returns the exit code.
    """
    try:
        with open_page() as page:
            allowed = run(page) or ()
            # Whatever else it shows, a page with an error on its console has failed.
            errors = page.severe(allowed)
            if errors:
                raise AssertionError('the console has errors: %s' % errors)
    except AssertionError as e:
        print('FAILED:', e)
        return 1
    return 0


# --- PNG -----------------------------------------------------------------

def read_png(data):
    """(width, height, RGB bytes) of a PNG: palette, grey, RGB or RGBA, 8 bits or fewer."""
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG')
    pos, idat, palette = 8, b'', b''
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], 'big')
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            width, height = int.from_bytes(body[0:4], 'big'), int.from_bytes(body[4:8], 'big')
            depth, colour, interlace = body[8], body[9], body[12]
        elif kind == b'PLTE':
            palette = body
        elif kind == b'IDAT':
            idat += body
        elif kind == b'IEND':
            break
    if interlace or depth > 8:
        raise ValueError('interlaced or 16-bit PNG')
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    bpp = max(1, channels * depth // 8)
    stride = (width * channels * depth + 7) // 8
    raw = zlib.decompress(idat)
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride if kind else 0):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    rgb = bytearray()
    for line in rows:
        if depth == 8:
            if colour == 2:
                rgb += line
            elif colour == 6:
                for x in range(width):
                    rgb += line[4 * x:4 * x + 3]
            elif colour == 3:
                for v in line[:width]:
                    rgb += palette[3 * v:3 * v + 3]
            else:
                for x in range(width):
                    rgb += bytes([line[channels * x]] * 3)
        else:
            per = 8 // depth
            for x in range(width):
                v = (line[x // per] >> (8 - depth * (x % per + 1))) & ((1 << depth) - 1)
                if colour == 3:
                    rgb += palette[3 * v:3 * v + 3]
                else:
                    rgb += bytes([v * 255 // ((1 << depth) - 1)] * 3)
    return width, height, bytes(rgb)


def write_png(path, width, height, rgb):
    """An 8-bit RGB PNG, for the pictures a failed comparison leaves behind."""
    def chunk(kind, body):
        return len(body).to_bytes(4, 'big') + kind + body + zlib.crc32(kind + body).to_bytes(4, 'big')
    raw = b''.join(b'\0' + rgb[3 * width * y:3 * width * (y + 1)] for y in range(height))
    ihdr = width.to_bytes(4, 'big') + height.to_bytes(4, 'big') + bytes([8, 2, 0, 0, 0])
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))


def differences(a, b):
    """How the two pictures differ, or None when they are the same pixel for pixel."""
    (aw, ah, argb), (bw, bh, brgb) = a, b
    if (aw, ah) != (bw, bh):
        return 'sizes differ: %dx%d against %dx%d' % (aw, ah, bw, bh)
    if argb == brgb:
        return None
    diff = [i // 3 for i in range(0, len(argb), 3) if argb[i:i + 3] != brgb[i:i + 3]]
    first = diff[0]
    return '%d pixels differ, the first at (%d, %d): %s against %s' % (
        len(diff), first % aw, first // aw, argb[3 * first:3 * first + 3].hex(), brgb[3 * first:3 * first + 3].hex())


def expect_same(what, shown, native, out, about=''):
    """shown must be native pixel for pixel; otherwise both are left in out and the case fails."""
    diff = differences(shown, native)
    if diff is not None:
        stem = os.path.join(out, what.replace(' ', '-'))
        write_png(stem + '-page.png', *shown)
        write_png(stem + '-native.png', *native)
        raise AssertionError('%s: the page and the native screen differ: %s%s (pictures in %s-*.png)' %
                             (what, diff, about, stem))
    print('%s: the same %dx%d screen' % (what, native[0], native[1]))


# --- The native program --------------------------------------------------

def strokes(lines):
    """Script lines of keys ('key Enter', 'key Alt+E', 'type Y=X') as the strokes Page.keys types."""
    from selenium.webdriver.common.keys import Keys
    named = {'Enter': Keys.ENTER, 'Esc': Keys.ESCAPE, 'Down': Keys.DOWN, 'Up': Keys.UP}
    out = []
    for line in lines:
        verb, arg = line.split(' ', 1)
        if verb == 'type':
            out.append(arg)
        elif arg.startswith('Alt+'):
            out.append((Keys.ALT, arg[4:].lower()))
        else:
            out.append(named.get(arg, arg))
    return out


def native_screen(kurvex, script, mode, workdir):
    """The screen the native headless program ends with for a script, in workdir (its palette folder)."""
    shot = os.path.join(workdir, 'native.png')
    args = [kurvex, '--headless', '--screenshot', shot]
    if script is not None:
        with open(os.path.join(workdir, 'native.script'), 'w') as f:
            f.write(script)
        args += ['--script', 'native.script']
    if mode:
        args.append(mode)
    run = subprocess.run(args, cwd=workdir, capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        raise AssertionError('native run failed (%d): %s' % (run.returncode, run.stderr))
    with open(shot, 'rb') as f:
        return read_png(f.read())


# --- The page ------------------------------------------------------------

class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{'.wasm': 'application/wasm'})

    def log_message(self, *args):
        pass


def serve(directory):
    """Serves directory on 127.0.0.1 at a free port; returns the server (stop with shutdown())."""
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(QuietHandler, directory=directory))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Page:
    """The page in a fresh headless Chromium (a profile of its own, removed at the end)."""

    def __init__(self, page_dir, width=1000, height=800, downloads=None, phone=None):
        """phone: (width, height, pixel ratio) of a touch screen with no keyboard, in Chromium's mobile emulation."""
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        self.folder = page_dir
        self.server = serve(page_dir)
        self.also_serving = []  # other folders a test serves for the while
        self.base = 'http://127.0.0.1:%d/' % self.server.server_address[1]
        self.profile = tempfile.mkdtemp(prefix='kurvex-chromium-')
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for flag in ('--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                     '--disable-background-networking', '--disable-component-update', '--disable-sync',
                     '--user-data-dir=' + self.profile, '--window-size=%d,%d' % (width, height)):
            options.add_argument(flag)
        if os.geteuid() == 0:
            options.add_argument('--no-sandbox')  # Chromium's sandbox refuses to run as root
        if phone:
            options.add_experimental_option('mobileEmulation', {
                'deviceMetrics': {'width': phone[0], 'height': phone[1], 'pixelRatio': phone[2], 'touch': True},
                'userAgent': 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) '
                             'Chrome/120.0 Mobile Safari/537.36'})
        # Every console entry is kept: a SEVERE one fails the test (severe()).
        options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
        if downloads:
            options.add_experimental_option('prefs', {'download.default_directory': downloads,
                                                      'download.prompt_for_download': False})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)

    def close(self):
        try:
            self.driver.quit()
        finally:
            for server in [self.server] + self.also_serving:
                server.shutdown()
            shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def open(self, query=''):
        self.driver.get(self.base + 'index.html' + query)
        return self.settle()

    def screen_size(self, width, height, ratio):
        """Makes the page's viewport width x height CSS pixels at this device pixel ratio (no touch)."""
        self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                                    {'width': width, 'height': height, 'deviceScaleFactor': ratio, 'mobile': False})

    def severe(self, allowed=()):
        """The console's SEVERE entries since the last call, but those matching a pattern of allowed."""
        import re
        return [e['message'] for e in self.driver.get_log('browser')
                if e['level'] == 'SEVERE' and not any(re.search(a, e['message']) for a in allowed)]

    def wait_for(self, script, timeout=30):
        """Waits until script (a JavaScript expression) is true; returns its last value."""
        end = time.time() + timeout
        while True:
            value = self.driver.execute_script('return ' + script)
            if value or time.time() >= end:
                return value
            time.sleep(0.02)

    def state(self):
        """What the page tells of the program (window.kurvex); None until the program runs."""
        return self.driver.execute_script("var k = window.kurvex; return k && 'ended' in k ? k : null")

    def settle(self, timeout=30, quiet=0.3):
        """Waits until the program waits for input with everything shown, and no frame has come for quiet seconds."""
        end = time.time() + timeout
        frames, since = None, 0
        while time.time() < end:
            st = self.state()
            if st and st['ended']:
                return st
            if st and st['idle']:
                if st['frames'] != frames:
                    frames, since = st['frames'], time.time()
                elif time.time() - since >= quiet:
                    return st
            else:
                frames = None
            time.sleep(0.02)
        raise AssertionError('the page did not come to rest within %d s: %s' % (timeout, self.state()))

    def canvas(self):
        """The canvas as (width, height, RGB bytes), read back with getImageData."""
        import base64
        w, h, data = self.driver.execute_script(
            "var c = document.getElementById('screen'), d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
            "var s = '';"
            "for (var i = 0; i < d.length; i += 32768) s += String.fromCharCode.apply(null, d.subarray(i, i + 32768));"
            "return [c.width, c.height, btoa(s)];")
        rgba = base64.b64decode(data)
        rgb = bytearray(w * h * 3)
        for channel in range(3):
            rgb[channel::3] = rgba[channel::4]
        return w, h, bytes(rgb)

    def keys(self, *strokes):
        """Types each stroke: text, or a tuple of modifier keys and a key (e.g. (Keys.ALT, 'e')).

        As a person types: each key once the program has read the ones before
        (its keyboard buffer, like the PC's, drops keys beyond 15).
        """
        from selenium.webdriver.common.action_chains import ActionChains
        for s in strokes:
            for key in ([s] if isinstance(s, tuple) else list(s)):
                chain = ActionChains(self.driver)
                if isinstance(key, tuple):
                    for m in key[:-1]:
                        chain.key_down(m)
                    chain.send_keys(key[-1])
                    for m in reversed(key[:-1]):
                        chain.key_up(m)
                else:
                    chain.send_keys(key)
                before = self.count('pushed')
                chain.perform()
                # Every key pressed, a modifier too, is one event of the page.
                self.wait_delivered('pushed', before + (len(key) if isinstance(key, tuple) else 1))
                self.wait_keys_read()

    def count(self, what):
        st = self.state()
        return st[what] if st else 0

    def wait_delivered(self, what, at_least, timeout=30):
        """Waits until the page's count of what (events, releases) has reached at least.

        The driver may return before the browser hands the event to the page;
        until then the program still rests from before, and would be taken to
        be at rest after it.
        """
        end = time.time() + timeout
        while time.time() < end:
            st = self.state()
            if st is None or st['ended'] or st[what] >= at_least:
                return
            time.sleep(0.005)
        raise AssertionError('the page did not receive the input within %d s: %s' % (timeout, self.state()))

    def wait_keys_read(self, timeout=30):
        end = time.time() + timeout
        while time.time() < end:
            st = self.state()
            if st is None or st['ended'] or (st['eventsWaiting'] == 0 and st['keysWaiting'] == 0):
                return
            time.sleep(0.005)
        raise AssertionError('the program did not read its keys within %d s: %s' % (timeout, self.state()))

    def point_of(self, x, y):
        """The viewport point over the centre of framebuffer pixel (x, y), through the CSS scaling."""
        r = self.driver.execute_script(
            "var c = document.getElementById('screen'), r = c.getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height, c.width, c.height];")
        left, top, w, h, fbw, fbh = r
        return round(left + (x + 0.5) * w / fbw), round(top + (y + 0.5) * h / fbh)

    def click(self, x, y, button='left'):
        """Moves to framebuffer pixel (x, y), presses and lets go."""
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        from selenium.webdriver.common.actions.mouse_button import MouseButton
        px, py = self.point_of(x, y)
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(px, py)
        b = MouseButton.LEFT if button == 'left' else MouseButton.RIGHT
        actions.pointer_action.pointer_down(b).pause(0.05).pointer_up(b)
        before = self.count('released')
        actions.perform()
        self.wait_delivered('released', before + 1)

    def tap_at(self, px, py):
        """A finger's tap at viewport point (px, py): the touch events, and the mouse events and click they make."""
        before = self.count('released')
        self.driver.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchStart', 'touchPoints': [{'x': px, 'y': py}]})
        self.driver.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})
        return before

    def tap(self, x, y):
        """Taps framebuffer pixel (x, y) and waits until the page has the press and the release."""
        before = self.tap_at(*self.point_of(x, y))
        self.wait_delivered('released', before + 1)

    def tap_element(self, element_id):
        """Taps the middle of a page element (an on-screen key) and waits until the program has read its keys."""
        r = self.driver.execute_script(
            "var e = document.getElementById(arguments[0]), r = e.getBoundingClientRect();"
            "window.kurvexTapped = false;"
            "e.addEventListener('click', function() { window.kurvexTapped = true; }, {once: true});"
            "return [r.left + r.width / 2, r.top + r.height / 2];", element_id)
        self.tap_at(round(r[0]), round(r[1]))
        if not self.wait_for('window.kurvexTapped'):
            raise AssertionError('a tap on %s made no click' % element_id)
        self.wait_keys_read()

    def insert_text(self, text):
        """Text as a touch keyboard inserts it into the focused element (Chromium's Input.insertText)."""
        before = self.count('pushed')
        self.driver.execute_cdp_cmd('Input.insertText', {'text': text})
        self.wait_delivered('pushed', before + 1)
        self.wait_keys_read()

    def compose(self, steps, commit):
        """A keyboard app's composition: the word as it grows and is corrected (steps), then committed."""
        before = self.count('pushed')
        for text in steps:
            self.driver.execute_cdp_cmd('Input.imeSetComposition',
                                        {'text': text, 'selectionStart': len(text), 'selectionEnd': len(text)})
        self.driver.execute_cdp_cmd('Input.insertText', {'text': commit})
        self.wait_delivered('pushed', before + 1)
        self.wait_keys_read()

    def leave_canvas(self):
        """Moves the pointer off the canvas (to the bar above it), so the program's arrow is not drawn."""
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(2, 2)
        actions.perform()
