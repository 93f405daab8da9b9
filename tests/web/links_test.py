#!/usr/bin/python3
"""The page's links, replays, records and offline cache, against the native program.

    links_test.py CASE --page DIR --kurvex BINARY [--data DIR] [--out DIR]

A link must draw the native batch picture pixel for pixel, a refused one
must show the batch run's own message and run nothing; the Link button's
link must open as the same screen; a recorded session must replay in the
page to the pictures the native replay writes, and a page's record replayed
natively must give the page's pictures; the page must open offline after its
first visit, and from a sub-folder. Missing pieces skip the test (exit 77),
or fail it where KURVEX_REQUIRE_WEB=1.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kurvex_page  # noqa: E402


def quote(text):
    return urllib.parse.quote(text, safe='')


# Links and the batch options they stand for.
LINKS = [
    ('plot=Y%3DSIN(X)&mode=VGA', ['--plot', 'Y=SIN(X)', 'VGA']),
    ('plot=Y%3DSIN(X)&plot=Y%3DX%2F2&set=XMin%3D-5&style=line&mode=EGA',
     ['--plot', 'Y=SIN(X)', '--plot', 'Y=X/2', '--set', 'XMin=-5', '--style', 'line', 'EGA']),
    ('plot=' + quote('Z=SIN(X)*COS(Y)') + '&3d&set=SampleInterval%3D1&mode=VGA',
     ['--plot', 'Z=SIN(X)*COS(Y)', '--3d', '--set', 'SampleInterval=1', 'VGA']),
    ('plot=' + quote('R=2+COS(3*T)') + '&set=EndAngle%3D3&set=XIntervals%3D2&mode=CGA',
     ['--plot', 'R=2+COS(3*T)', '--set', 'EndAngle=3', '--set', 'XIntervals=2', 'CGA']),
    # "+" is a plus, as a person writes it by hand; blanks are dropped as the entry drops them.
    ('plot=Y>=X^2/4-3&plot=Y%3D1+X%20/%202&set=DotsOn%3D0&set=Radians%3D0&style=points&mode=VGA',
     ['--plot', 'Y>=X^2/4-3', '--plot', 'Y=1+X / 2', '--set', 'DotsOn=0', '--set', 'Radians=0',
      '--style', 'points', 'VGA']),
]

# Links the page refuses, and the batch options with the same fault (None: a fault of the page's own).
REFUSED = [
    ('plot=Y%3DSIN(X)&set=XMin%3Dabc', ['--plot', 'Y=SIN(X)', '--set', 'XMin=abc']),
    ('plot=Z%3DX*Y', ['--plot', 'Z=X*Y']),
    ('plot=Q%3DX', ['--plot', 'Q=X']),
    ('set=XMin%3D-5', ['--set', 'XMin=-5']),
    ('plot=Y%3DX&style=wavy', ['--plot', 'Y=X', '--style', 'wavy']),
    ('plot=Y%3DX&3d=yes', ['--plot', 'Y=X', '--3d=yes']),
    ('plot=Y%3DX&colour=red', None),
    ('session=a.kvx&plot=Y%3DX', None),
    # A record someone sent is held to what a safe replay may do (kurvex --replay).
    ('session=escape.kvx', None),
    ('session=missing.kvx', None),
]


class Case:
    def __init__(self, page, served, kurvex, data, out, work):
        self.page, self.served, self.kurvex, self.data, self.out, self.work = page, served, kurvex, data, out, work

    def folder(self):
        return tempfile.mkdtemp(dir=self.work)

    def batch(self, args):
        """The native batch picture and the run's stderr for these options."""
        folder = self.folder()
        shot = os.path.join(folder, 'batch.png')
        run = subprocess.run([self.kurvex, '--headless', '--screenshot', shot] + args, cwd=folder,
                             capture_output=True, text=True, timeout=120)
        picture = None
        if run.returncode == 0:
            with open(shot, 'rb') as f:
                picture = kurvex_page.read_png(f.read())
        return run.returncode, picture, run.stderr

    def replay_natively(self, script_path):
        """The pictures the native headless replay of a record writes, by name."""
        folder = self.folder()
        run = subprocess.run([self.kurvex, '--replay', script_path], cwd=folder,
                             capture_output=True, text=True, timeout=120)
        if run.returncode != 0:
            raise AssertionError('the native replay failed (%d): %s' % (run.returncode, run.stderr))
        pictures = {}
        for name in sorted(os.listdir(folder)):
            if name.endswith('.png'):
                with open(os.path.join(folder, name), 'rb') as f:
                    pictures[name] = kurvex_page.read_png(f.read())
        return pictures

    def same(self, what, shown, native):
        kurvex_page.expect_same(what, shown, native, self.out)

    def links(self):
        return self.page.driver.execute_script('return window.kurvexLinks || null')

    def played(self, timeout=60):
        """Waits until the page's script (a link's keys, a replay) is over, then until the page rests."""
        end = time.time() + timeout
        while time.time() < end:
            links, st = self.links(), self.page.state()
            if st and st['ended']:
                return st
            r = links and links['replay']
            if r and r['total'] > 0 and r['done'] >= r['total'] and not r['playing']:
                return self.page.settle()
            time.sleep(0.05)
        raise AssertionError('the script did not end within %d s: %s' % (timeout, self.links()))

    def open_link(self, query):
        self.page.driver.get(self.page.base + 'index.html?' + query)
        return self.played()

    def downloads(self):
        folder = self.folder()
        self.page.driver.execute_cdp_cmd('Browser.setDownloadBehavior', {'behavior': 'allow', 'downloadPath': folder})
        return folder


def downloaded(folder, name, timeout=20):
    path = os.path.join(folder, name)
    end = time.time() + timeout
    while not os.path.isfile(path) and time.time() < end:
        time.sleep(0.05)
    if not os.path.isfile(path):
        raise AssertionError('no %s was downloaded (%s)' % (name, os.listdir(folder)))
    time.sleep(0.2)  # written whole
    return path


def picture(path):
    with open(path, 'rb') as f:
        return kurvex_page.read_png(f.read())


# --- Links ------------------------------------------------------------------

def link_batch(c):
    # Each link types what the batch run types: its screen is the batch picture.
    for query, args in LINKS:
        code, native, err = c.batch(args)
        if code != 0:
            raise AssertionError('the batch run of %s failed (%d): %s' % (args, code, err))
        c.open_link(query)
        c.page.leave_canvas()
        c.page.settle()
        c.same('the link ?' + query[:40], c.page.canvas(), native)
    # The program is then the user's: a key after the link goes on from its screen.
    from selenium.webdriver.common.keys import Keys
    c.open_link('plot=Y%3DSIN(X)&mode=VGA')
    c.page.keys((Keys.ALT, 'c'))
    c.page.settle()
    code, native, err = c.batch(['--plot', 'Y=SIN(X)', 'VGA'])
    shown = c.page.canvas()
    if kurvex_page.differences(shown, native) is None:
        raise AssertionError('Alt+C after the link changed nothing on the screen')
    print('after the link the program takes the keyboard (Alt+C cleared the graph)')


def link_refused(c):
    with open(os.path.join(c.served, 'escape.kvx'), 'w') as f:
        f.write('adapter VGA\nkey Enter\nshot ../escaped.png\n')
    for query, args in REFUSED:
        c.page.driver.get(c.page.base + 'index.html?' + query)
        end = time.time() + 20
        refused = ''
        while time.time() < end and not refused:
            links = c.links()
            refused = links['refused'] if links else ''
            time.sleep(0.05)
        if not refused:
            raise AssertionError('?%s was not refused: %s' % (query, c.links()))
        if args is not None:
            code, _, err = c.batch(args)
            said = err.strip().split('\n')[0]
            said = said[len('kurvex: '):] if said.startswith('kurvex: ') else said
            said = said.replace(' (kurvex --help lists the options)', '')
            if code != 2 or said != refused:
                raise AssertionError('?%s: the page says %r, the batch run (%d) %r' % (query, refused, code, said))
        shown = c.page.driver.execute_script("return document.getElementById('refused-message').textContent")
        st = c.page.state()
        if shown != refused or st is not None:
            raise AssertionError('?%s: the message shown is %r, and the program ran: %s' % (query, shown, st))
        loading = c.page.driver.execute_script(
            "return getComputedStyle(document.getElementById('status')).display")
        if loading != 'none':
            raise AssertionError('?%s: the loading state is still shown beside the refusal' % query)
        print('?%s refused: %s' % (query, refused))
    return (r'missing\.kvx .*404',)  # the session asked for is not on the server


def link_button(c):
    # Three curves graphed by hand, one setting and the style changed: the Link
    # button's link opens as the same screen in a new page.
    from selenium.webdriver.common.keys import Keys
    c.page.open('?mode=EGA')
    c.page.keys(Keys.ENTER, 'o', 'l', 'a', 'x', 'n', Keys.ESCAPE, '-4', Keys.ENTER, Keys.ESCAPE, Keys.ESCAPE)
    # The graph's background made cyan through Misc., Background.
    c.page.keys('m', 'b', Keys.DOWN, Keys.DOWN, Keys.ENTER, Keys.ESCAPE, Keys.ESCAPE)
    for n, curve in enumerate(('Y=SIN(X)*3', 'Y=X^2/5-4', 'X=Y^2/3-2')):
        # Enter Equation by its letter on the bar, where the link leaves the bar's band
        # too; the entry offers the last equation, and Esc empties it.
        c.page.keys('e', *([Keys.ESCAPE] if n else []), curve, Keys.ENTER, (Keys.ALT, 'g'))
        c.page.settle()
    c.page.leave_canvas()
    c.page.settle()
    by_hand = c.page.canvas()
    c.page.driver.find_element('id', 'link').click()
    end = time.time() + 20
    while time.time() < end and not (c.links() or {}).get('link'):
        time.sleep(0.05)
    link = c.links()['link']
    if not link.startswith(c.page.base + 'index.html?'):
        raise AssertionError('the Link button gave no link of the page: %r' % c.links())
    query = link.split('?', 1)[1]
    print('the link of the screen: ?' + query)
    pairs = [tuple(urllib.parse.unquote(p) for p in part.split('=', 1)) for part in query.split('&')]
    wanted = [('plot', 'Y=SIN(X)*3'), ('plot', 'Y=X^2/5-4'), ('plot', 'X=Y^2/3-2'), ('set', 'XMin=-4'),
              ('set', 'BackgroundColor=Cyan'), ('style', 'line'), ('mode', 'EGA')]
    if pairs != wanted:
        raise AssertionError('the link holds %s, not %s' % (pairs, wanted))
    c.page.driver.switch_to.new_window('tab')
    c.page.driver.get(link)
    c.played()
    c.page.leave_canvas()
    c.page.settle()
    c.same('the link of three curves', c.page.canvas(), by_hand)
    # After Clear Graph no curve is on the screen: the link is the mode alone.
    c.page.keys((Keys.ALT, 'c'))
    c.page.settle()
    c.page.driver.find_element('id', 'link').click()
    end = time.time() + 20
    while time.time() < end and c.links()['link'] == link:
        time.sleep(0.05)
    if c.links()['link'] != c.page.base + 'index.html?mode=EGA':
        raise AssertionError('after Clear Graph the link is %r' % c.links()['link'])
    print('after Clear Graph the link is the mode alone')


# --- Replays and records ---------------------------------------------------------

def replay_window_record(c):
    # A window session's record, replayed in the page at its pace, downloads the
    # pictures the native replay writes, and ends as the session ended.
    record = os.path.join(c.data, 'sessions', 'window-session.kvx')
    native = c.replay_natively(record)
    served = os.path.join(c.served, 'window-session.kvx')
    shutil.copy(record, served)
    try:
        folder = c.downloads()
        c.page.driver.get(c.page.base + 'index.html?session=window-session.kvx')
        seen_playing = False
        end = time.time() + 60
        while time.time() < end:
            links, st = c.links(), c.page.state()
            if links and links['replay']['playing']:
                seen_playing = True
            if st and st['ended']:
                break
            time.sleep(0.02)
        st = c.page.state()
        if not seen_playing or not st or not st['ended'] or st['exitCode'] != 0:
            raise AssertionError('the replay did not play to Exit and Yes: %s %s' % (st, c.links()))
        c.same('the window record replayed: kurvex-0001.png',
               picture(downloaded(folder, 'kurvex-0001.png')), native['kurvex-0001.png'])
    finally:
        os.remove(served)


def replay_page_record(c):
    # The page's own record, replayed natively, writes the page's pictures.
    from selenium.webdriver.common.keys import Keys
    folder = c.downloads()
    c.page.open('?mode=EGA')
    c.page.keys(Keys.ENTER, (Keys.ALT, 'e'), 'R=3*COS(2*T)', Keys.ENTER, (Keys.ALT, 'g'), Keys.ENTER, Keys.ENTER)
    c.page.settle()
    c.page.click(370 // 2 * 2, 9)  # the Axis Info label
    c.page.settle()
    c.page.keys(Keys.ESCAPE)
    c.page.settle()
    c.page.keys(Keys.F12)
    shot = picture(downloaded(folder, 'kurvex-0001.png'))
    c.page.driver.find_element('id', 'record').click()
    record = downloaded(folder, 'kurvex-session.kvx')
    with open(record) as f:
        text = f.read()
    for line in ('adapter EGA', 'shot kurvex-0001.png', 'type R=3*COS(2*T)'):
        if line not in text.split('\n'):
            raise AssertionError('the record lacks %r:\n%s' % (line, text))
    native = c.replay_natively(record)
    c.same('the page record replayed natively: kurvex-0001.png', native['kurvex-0001.png'], shot)


PACED = ('adapter VGA\nkey Enter\nidle\nkey Alt+E\nidle\ntype Y=X\nkey Enter\nwait 1500\n'
         'key Alt+G\nidle\nwait 1500\nkey Alt+E\nkey Esc\ntype Y=-X\nkey Enter\nkey Alt+G\nidle\n')
PACED_WAITS = (6, 9)  # the indices of its wait lines


def replay_pause_stop(c):
    # The replay keeps the record's pace; Pause holds it where it is, Resume
    # lets it go on, Stop hands the program to the person.
    from selenium.webdriver.common.keys import Keys
    with open(os.path.join(c.served, 'paced.kvx'), 'w') as f:
        f.write(PACED)

    def reached(done, timeout=30):
        end = time.time() + timeout
        while time.time() < end:
            r = ((c.links() or {}).get('replay') or {})
            if r.get('done', 0) >= done and r.get('total', 0) > 0:
                return time.time()
            time.sleep(0.005)
        raise AssertionError('the replay never reached line %d: %s' % (done + 1, c.links()))

    c.page.driver.get(c.page.base + 'index.html?session=paced.kvx')
    first, second = PACED_WAITS
    began = reached(first)
    # The page as the browser shows it in the replay's first wait, for the README (docs/web/replay.png).
    c.page.driver.save_screenshot(os.path.join(c.out, 'replay-in-progress.png'))
    took = reached(first + 1) - began
    if took < 1.45:
        raise AssertionError('"wait 1500" took %.2f s' % took)
    print('"wait 1500" took %.2f s' % took)
    reached(second)
    c.page.driver.find_element('id', 'pause').click()
    time.sleep(0.3)
    held = c.links()['replay']
    label = c.page.driver.find_element('id', 'pause').text
    time.sleep(2.5)
    still = c.links()['replay']
    if not held['paused'] or still['done'] != held['done'] or label != 'Resume':
        raise AssertionError('the pause did not hold the replay: %s then %s (%r)' % (held, still, label))
    print('paused at line %d of %d for 2.5 s' % (held['done'] + 1, held['total']))
    c.page.driver.find_element('id', 'pause').click()
    c.played()
    c.page.leave_canvas()
    c.page.settle()
    c.same('the paced session, paused and resumed', c.page.canvas(),
           kurvex_page.native_screen(c.kurvex, PACED, None, c.folder()))

    # Stopped in its first wait: the program is the person's, and keys typed now reach it.
    c.page.driver.get(c.page.base + 'index.html?session=paced.kvx')
    reached(first)
    c.page.driver.find_element('id', 'stop').click()
    time.sleep(0.3)
    r = c.links()['replay']
    if r['playing'] or r['done'] != first:
        raise AssertionError('Stop did not end the replay in its wait: %s' % r)
    if c.page.driver.execute_script("return !document.getElementById('replaying').hidden"):
        raise AssertionError('the replay controls are still shown after Stop')
    c.page.settle()
    c.page.keys((Keys.ALT, 'g'))
    c.page.settle()
    c.page.keys('e', Keys.ESCAPE, 'Y=X/3', Keys.ENTER, (Keys.ALT, 'g'))
    c.page.settle()
    c.page.leave_canvas()
    c.page.settle()
    native = kurvex_page.native_screen(
        c.kurvex, 'key Enter\nkey Alt+E\ntype Y=X\nkey Enter\nkey Alt+G\nidle\nkey e\nkey Esc\n'
        'type Y=X/3\nkey Enter\nkey Alt+G\nidle\n', 'VGA', c.folder())
    c.same('stopped in its wait, then a curve graphed by hand', c.page.canvas(), native)


def replay_chosen_file(c):
    # A record chosen with the Replay button is played from a fresh start.
    folder = c.downloads()
    record = os.path.join(c.data, 'sessions', 'window-session.kvx')
    native = c.replay_natively(record)
    c.page.open('?mode=VGA')
    c.page.driver.find_element('id', 'replay-file').send_keys(record)
    end = time.time() + 60
    while time.time() < end:
        st = c.page.state()
        if st and st['ended']:
            break
        time.sleep(0.05)
    c.same('a chosen record replayed: kurvex-0001.png', picture(downloaded(folder, 'kurvex-0001.png')),
           native['kurvex-0001.png'])


# --- Offline and sub-folders ----------------------------------------------------

def offline(c):
    # After its first visit the page opens with no server at all.
    c.page.open('?mode=VGA')
    end = time.time() + 30
    while time.time() < end:
        if c.page.driver.execute_script('return !!(navigator.serviceWorker && navigator.serviceWorker.controller)'):
            break
        c.page.driver.refresh()
        c.page.settle()
    else:
        raise AssertionError('no service worker took the page')
    # The browser can install it as an app: its manifest and worker are all it asks for.
    errors = c.page.driver.execute_cdp_cmd('Page.getInstallabilityErrors', {})['installabilityErrors']
    manifest = c.page.driver.execute_cdp_cmd('Page.getAppManifest', {})
    if errors or manifest.get('errors'):
        raise AssertionError('the page cannot be installed: %s %s' % (errors, manifest.get('errors')))
    print('installable as an app')
    names = c.page.driver.execute_async_script('var done = arguments[0]; caches.keys().then(done);')
    if len(names) != 1 or not names[0].startswith('kurvex-'):
        raise AssertionError('the page keeps the caches %s' % names)
    print('the cache: %s' % names)
    # A new build (here: its worker with another cache name) replaces the cache.
    worker = os.path.join(c.served, 'sw.js')
    with open(worker) as f:
        text = f.read()
    with open(worker, 'w') as f:
        f.write(text.replace(names[0], 'kurvex-next-build'))
    c.page.driver.execute_script('navigator.serviceWorker.getRegistration().then(function(r) { r.update(); })')
    end = time.time() + 30
    while time.time() < end and names != ['kurvex-next-build']:
        time.sleep(0.2)
        names = c.page.driver.execute_async_script('var done = arguments[0]; caches.keys().then(done);')
    if names != ['kurvex-next-build']:
        raise AssertionError('the next build did not replace the cache: %s' % names)
    print('the next build replaced it: %s' % names)
    c.page.server.shutdown()
    c.page.server.server_close()
    c.page.driver.get(c.page.base + 'index.html?plot=Y%3DSIN(X)&mode=VGA')
    c.played()
    c.page.leave_canvas()
    c.page.settle()
    code, native, err = c.batch(['--plot', 'Y=SIN(X)', 'VGA'])
    c.same('a link opened with the server gone', c.page.canvas(), native)


def sub_folder(c):
    # The folder works from any path: here /some/where/kurvex/ of the server.
    served = c.served
    root = c.folder()
    os.makedirs(os.path.join(root, 'some', 'where'))
    shutil.copytree(served, os.path.join(root, 'some', 'where', 'kurvex'))
    server = kurvex_page.serve(root)
    try:
        base = 'http://127.0.0.1:%d/some/where/kurvex/' % server.server_address[1]
        c.page.driver.get(base + '?plot=Y%3DX%5E3%2F20&mode=EGA')
        c.played()
        c.page.leave_canvas()
        c.page.settle()
        code, native, err = c.batch(['--plot', 'Y=X^3/20', 'EGA'])
        c.same('a link from a sub-folder', c.page.canvas(), native)
        end = time.time() + 30
        scope = None
        while time.time() < end and not scope:
            scope = c.page.driver.execute_script(
                'return navigator.serviceWorker.controller ? navigator.serviceWorker.controller.scriptURL : null')
            if not scope:
                time.sleep(0.2)
        if scope != base + 'sw.js':
            raise AssertionError('the page in the sub-folder is not kept by its own worker: %r' % scope)
        print('kept by %s' % scope)
    finally:
        server.shutdown()


CASES = {
    'link-batch': link_batch,
    'link-refused': link_refused,
    'link-button': link_button,
    'replay-window-record': replay_window_record,
    'replay-page-record': replay_page_record,
    'replay-pause-stop': replay_pause_stop,
    'replay-chosen-file': replay_chosen_file,
    'offline': offline,
    'sub-folder': sub_folder,
}


def main():
    def data(parser):
        parser.add_argument('--data', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'data'),
                            help="the tests' data (tests/data), for its recorded sessions")
    args = kurvex_page.case_arguments(__doc__.split('\n')[0], CASES, data)
    work = tempfile.mkdtemp(prefix='kurvex-links-')
    # The page is served from a copy, which the cases may add sessions to.
    page_copy = os.path.join(work, 'page')
    shutil.copytree(args.page, page_copy)
    def run(page):
        # A case returns the console errors it brings about on purpose.
        return CASES[args.case](Case(page, page_copy, args.kurvex, os.path.abspath(args.data), args.out, work))
    try:
        return kurvex_page.run_case(lambda: kurvex_page.Page(page_copy), run)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
