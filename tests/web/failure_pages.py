"""The page's message for each way it can fail to start or stop running.

Cases of page_test.py: each opens a page that cannot run (files missing or
damaged, opened from disk, no WebAssembly, scripts off, the program
stopped by an error) or loads slowly, and checks what the page says.
"""
import os
import shutil
import tempfile
import time

import kurvex_page


def shown_failure(c, url, problem, advice):
    """Opens url (None: the page open); it must say what went wrong and what to do, with Reload in reach, and
    show nothing else."""
    d = c.page.driver
    if url:
        d.get(url)
    if c.page.wait_for("window.kurvex && window.kurvex.page === 'failed'") is not True:
        raise AssertionError('the page shows no failure: %s' % d.execute_script('return window.kurvex'))
    st, text, shown, focused = d.execute_script(
        "function shown(id) { return getComputedStyle(document.getElementById(id)).display !== 'none'; }"
        "return [window.kurvex, document.getElementById('message').innerText,"
        " [shown('status'), shown('reload'), shown('screen'), shown('bar'), shown('progress'), shown('resume')],"
        " document.activeElement.id]")
    if st['problem'] != problem or advice not in text:
        raise AssertionError('the page says %r (%s), not %r' % (text, st['problem'], advice))
    if shown != [True, True, False, False, False, False] or focused != 'reload':
        raise AssertionError('the failure page shows %s, the focus on %r' % (shown, focused))
    print('%s: the page says %r' % (problem, text))


def page_copy(c, change):
    """A copy of the page's folder, changed by change(folder), served; returns its address."""
    folder = tempfile.mkdtemp(dir=c.work)
    for name in os.listdir(c.page.folder):
        if os.path.isfile(os.path.join(c.page.folder, name)):
            shutil.copy(os.path.join(c.page.folder, name), folder)
    change(folder)
    server = kurvex_page.serve(folder)
    c.page.also_serving.append(server)
    return 'http://127.0.0.1:%d/index.html' % server.server_address[1]


def missing_wasm(c):
    c.allowed.append('kurvex.wasm - Failed to load resource: the server responded with a status of 404')
    url = page_copy(c, lambda folder: os.remove(os.path.join(folder, 'kurvex.wasm')))
    shown_failure(c, url, 'wasm', 'Put index.html, kurvex.js and kurvex.wasm of one build in one folder')


def missing_script(c):
    c.allowed.append('kurvex.js - Failed to load resource: the server responded with a status of 404')
    url = page_copy(c, lambda folder: os.remove(os.path.join(folder, 'kurvex.js')))
    shown_failure(c, url, 'script', 'kurvex.js could not be loaded')


def damaged_wasm(c):
    def damage(folder):
        path = os.path.join(folder, 'kurvex.wasm')
        with open(path, 'rb') as f:
            data = f.read()
        with open(path, 'wb') as f:
            f.write(data[:len(data) // 2])
    shown_failure(c, page_copy(c, damage), 'damaged', 'it is damaged or from another build')


def opened_from_disk(c):
    shown_failure(c, 'file://' + os.path.join(c.page.folder, 'index.html'), 'file', 'Serve the folder over http')


def program_crash(c):
    # A call from the program into the page that throws: the program cannot go on, and the page says so.
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys
    c.allowed.append('Uncaught Error: the canvas broke')
    d = c.page.driver
    c.page.open('?mode=VGA')
    d.execute_script("CanvasRenderingContext2D.prototype.putImageData = function() { throw new Error('the canvas broke'); }")
    ActionChains(d).send_keys(Keys.ENTER).perform()
    shown_failure(c, None, 'crashed', 'Reload the page to start it again')


def no_webassembly(c):
    c.page.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': 'delete window.WebAssembly;'})
    shown_failure(c, c.page.base + 'index.html', 'nowasm', 'Open the page in a current')


def scripts_off(c):
    d = c.page.driver
    d.execute_cdp_cmd('Emulation.setScriptExecutionDisabled', {'value': True})
    d.get(c.page.base + 'index.html')
    text = d.find_element('tag name', 'body').text
    if 'needs JavaScript' not in text or 'Loading' in text or 'Screenshot' in text:
        raise AssertionError('with scripts off the page shows %r' % text)
    print('with scripts off the page says %r' % text)


def slow_loading(c):
    # A slow link: the page says it is loading and how far it has come, then runs.
    d = c.page.driver
    d.execute_cdp_cmd('Network.enable', {})
    d.execute_cdp_cmd('Network.emulateNetworkConditions', {
        'offline': False, 'latency': 100, 'downloadThroughput': 60 * 1024, 'uploadThroughput': 60 * 1024})
    d.get(c.page.base + 'index.html?mode=VGA')
    seen = []
    end = time.time() + 60
    while time.time() < end:
        st, text = d.execute_script("return [window.kurvex.page, document.getElementById('message').innerText]")
        if st != 'loading':
            break
        if text not in seen and '%' in text:
            seen.append(text)
        time.sleep(0.1)
    if st != 'running' or len(seen) < 3:
        raise AssertionError('loading showed %s, then the page was %s' % (seen, st))
    print('loading: %s … then running' % ', '.join(seen[:4]))
    d.execute_cdp_cmd('Network.emulateNetworkConditions', {
        'offline': False, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1})
    c.page.settle()
    c.same('the title page after a slow load', c.native(None))


CASES = {
    'missing-wasm': missing_wasm,
    'missing-script': missing_script,
    'damaged-wasm': damaged_wasm,
    'opened-from-disk': opened_from_disk,
    'no-webassembly': no_webassembly,
    'program-crash': program_crash,
    'scripts-off': scripts_off,
    'slow-loading': slow_loading,
}
