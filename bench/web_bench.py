#!/usr/bin/python3
"""The browser page against the native program: load time, plots, idle CPU, size.

    bench/web_bench.py [PAGE_DIR [BUILD_DIR [RUNS]]]    (default build-web/web build 21)

Runs the page in headless Chromium (Debian's chromium, chromium-driver and
python3-selenium) and prints:
- the time from opening the page to the title page shown (the median of
  RUNS page loads, each in a fresh page);
- one Y=SIN(X)*COS(2*X)+X^2/3 plot and the default surface, warm on both
  sides: in the page, RUNS plots in one page after three that warm it up,
  each on a cleared graph window, from the key that starts it to the canvas
  holding the finished picture; native, RUNS repetitions of the same Graph
  command drawn for a person watching, progress lines and all, up to the
  finished screen turned into the window's pixels (BUILD_DIR/command_bench),
  run before and after the page's plots and pooled, since a shared machine's
  load moves both sides.
  Both distributions (least, quartiles, most) and the ratio of the medians;
  goal: within 2.5x native;
- the CPU the idle page takes at the menu, all Chromium processes together
  (goal: below 3 % of one core), beside an empty page's;
- the total size of the page's files (goal: under 2 MB).
Exits 1 when a figure misses its goal.
"""
import json
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
import kurvex_page  # noqa: E402

PLOT = 'Y=SIN(X)*COS(2*X)+X^2/3'
SURFACE = 'Z=SIN(X)*COS(Y)*3'
# Keys before the plot and the plot itself (as in the native script language),
# and the native benchmark of the same command.
PLOTS = {
    'Y=SIN(X)*COS(2*X)+X^2/3': (['key Enter', 'key Alt+E', 'type ' + PLOT, 'key Enter'], 'key Alt+G',
                                'YOfXPageEquationCommand'),
    'the default surface': (['key Enter', 'key a', 'key d', 'key Esc', 'key Esc', 'key Alt+E',
                             'type ' + SURFACE, 'key Enter'], 'key Alt+G', 'DefaultSurfaceCommand'),
}


GOAL = 2.5  # the page's median within this many times the native one


def native_ms(bench, benchmarks, runs):
    """Milliseconds of each repetition of the native benchmarks named (each repetition a mean of many)."""
    run = subprocess.run([bench, '--benchmark_format=json', '--benchmark_repetitions=%d' % runs,
                          '--benchmark_filter=^(%s)$' % '|'.join(benchmarks), '--benchmark_min_time=0.05'],
                         check=True, capture_output=True, text=True)
    times = {}
    for b in json.loads(run.stdout)['benchmarks']:
        if b.get('run_type') == 'iteration':
            scale = {'ms': 1, 'us': 1e-3, 'ns': 1e-6, 's': 1e3}[b['time_unit']]
            times.setdefault(b['run_name'], []).append(b['real_time'] * scale)
    return times


def spread(times):
    """Least, quartiles and most of a list of milliseconds."""
    q = statistics.quantiles(times, n=4, method='inclusive')
    return 'least %.2f, quartiles %.2f %.2f %.2f, most %.2f ms' % (min(times), q[0], q[1], q[2], max(times))


def page_plot_ms(page, before, plot, runs):
    """Milliseconds of RUNS warm plots in one page: from the key to the canvas holding the finished picture."""
    from selenium.webdriver.common.keys import Keys
    page.open('?mode=VGA')
    page.keys(*kurvex_page.strokes(before))
    page.settle(quiet=0.1)
    times = []
    for n in range(runs + 3):
        page.keys((Keys.ALT, 'c'))  # a cleared graph window, so that every plot draws the same
        page.settle(quiet=0.1)
        page.keys(*kurvex_page.strokes([plot]))
        st = page.settle(quiet=0.1)
        if n >= 3:
            times.append(st['lastFrameMs'] - st['lastKeyMs'])
    return times


def cpu_seconds(pids):
    total = 0
    for pid in pids:
        try:
            with open('/proc/%d/stat' % pid) as f:
                fields = f.read().rsplit(')', 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total / os.sysconf('SC_CLK_TCK')


def chromium_pids(driver_pid):
    """The processes below chromedriver: the browser and its helpers."""
    children = {}
    for entry in os.listdir('/proc'):
        if entry.isdigit():
            try:
                with open('/proc/%s/stat' % entry) as f:
                    ppid = int(f.read().rsplit(')', 1)[1].split()[1])
                children.setdefault(ppid, []).append(int(entry))
            except OSError:
                pass
    found, todo = [], [driver_pid]
    while todo:
        pid = todo.pop()
        for child in children.get(pid, []):
            found.append(child)
            todo.append(child)
    return found


def idle_cpu(page, url, seconds):
    page.driver.get(url)
    if 'index.html' in url:
        page.settle()
        from selenium.webdriver.common.keys import Keys
        page.keys(Keys.ENTER)
        page.settle()
    time.sleep(2)
    pids = chromium_pids(page.driver.service.process.pid)
    before, start = cpu_seconds(pids), time.perf_counter()
    time.sleep(seconds)
    return 100 * (cpu_seconds(pids) - before) / (time.perf_counter() - start)


def main():
    page_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build-web/web')
    build = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else 'build')
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 21
    kurvex_page.check_prerequisites(page_dir)
    command_bench = os.path.join(build, 'command_bench')
    if not os.access(command_bench, os.X_OK):
        kurvex_page.give_up('no native benchmark at %s (Google Benchmark, libbenchmark-dev)' % command_bench)
    benchmarks = [benchmark for _, _, benchmark in PLOTS.values()]
    native = native_ms(command_bench, benchmarks, runs)
    missed = []

    size = sum(os.path.getsize(os.path.join(page_dir, n)) for n in os.listdir(page_dir))
    print('page files: %s, %.2f MB in all (goal: under 2 MB)' % (', '.join(sorted(os.listdir(page_dir))), size / 1e6))
    if size >= 2e6:
        missed.append('size')

    with kurvex_page.Page(page_dir) as page:
        loads = []
        for _ in range(runs):
            st = page.open('?mode=VGA')
            loads.append(st['lastFrameMs'])
        print('opening the page to the title page shown: %.0f ms (first %.0f ms, runs %s)' %
              (statistics.median(loads), loads[0], ' '.join('%.0f' % t for t in loads)))

        browsers = {name: page_plot_ms(page, before, plot, runs) for name, (before, plot, _) in PLOTS.items()}
        for name, times in native_ms(command_bench, benchmarks, runs).items():
            native[name] += times
        for name, (before, plot, benchmark) in PLOTS.items():
            browser = browsers[name]
            ratio = statistics.median(browser) / statistics.median(native[benchmark])
            print('%s, %d warm plots: %.2f ms in the page, %.2f ms native by median, %.1fx (goal: within %gx)' %
                  (name, runs, statistics.median(browser), statistics.median(native[benchmark]), ratio, GOAL))
            print('  page:   ' + spread(browser))
            print('  native: ' + spread(native[benchmark]))
            if ratio > GOAL:
                missed.append(name)

        blank = idle_cpu(page, 'about:blank', 10)
        idle = idle_cpu(page, page.base + 'index.html?mode=VGA', 10)
        print('idle page at the menu: %.1f %% of one core, all Chromium processes (an empty page: %.1f %%; '
              'goal: below 3 %%)' % (idle, blank))
        if idle >= 3:
            missed.append('idle CPU')

    if missed:
        print('missed the goal: ' + ', '.join(missed))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
