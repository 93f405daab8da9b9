#!/usr/bin/python3
"""The browser page against the native program: load time, plots, idle CPU, size.

    bench/web_bench.py [PAGE_DIR [BUILD_DIR [RUNS]]]    (default build-web/web build 9)

Runs the page in headless Chromium (Debian's chromium, chromium-driver and
python3-selenium; each page load a fresh one) and prints, each the median of RUNS:
- the time from opening the page to the title page shown;
- one Y=SIN(X)*COS(2*X)+X^2/3 plot and the default surface, from the key
  that starts the plot to its last drawing, against the same plots of the
  native program drawn for a person watching, progress lines and all
  (BUILD_DIR/plot_bench); goal: within 3x native;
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
# and the native benchmark of the same plot.
PLOTS = {
    'Y=SIN(X)*COS(2*X)+X^2/3': (['key Enter', 'key Alt+E', 'type ' + PLOT, 'key Enter'], 'key Alt+G',
                                'YOfXPageEquationWatched'),
    'the default surface': (['key Enter', 'key a', 'key d', 'key Esc', 'key Esc', 'key Alt+E',
                             'type ' + SURFACE, 'key Enter'], 'key Alt+G', 'DefaultSurfaceWatched'),
}


def native_ms(plot_bench):
    """Milliseconds of each plot of the native plot benchmark (the median of five repetitions)."""
    run = subprocess.run([plot_bench, '--benchmark_format=json', '--benchmark_repetitions=5',
                          '--benchmark_report_aggregates_only=true', '--benchmark_min_time=0.2'],
                         check=True, capture_output=True, text=True)
    times = {}
    for b in json.loads(run.stdout)['benchmarks']:
        if b.get('aggregate_name') == 'median':
            scale = {'ms': 1, 'us': 1e-3, 'ns': 1e-6, 's': 1e3}[b['time_unit']]
            times[b['run_name']] = b['real_time'] * scale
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
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 9
    kurvex_page.check_prerequisites(page_dir)
    plot_bench = os.path.join(build, 'plot_bench')
    if not os.access(plot_bench, os.X_OK):
        kurvex_page.give_up('no native plot benchmark at %s (Google Benchmark, libbenchmark-dev)' % plot_bench)
    native = native_ms(plot_bench)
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

        for name, (before, plot, benchmark) in PLOTS.items():
            browser = []
            for _ in range(runs):
                page.open('?mode=VGA')
                page.keys(*kurvex_page.strokes(before))
                page.settle()
                page.keys(*kurvex_page.strokes([plot]))
                st = page.settle()
                browser.append(st['lastDrawMs'] - st['lastKeyMs'])
            ratio = statistics.median(browser) / native[benchmark]
            print('%s: %.1f ms in the browser (runs %s), %.1f ms native, %.1fx (goal: within 3x)' %
                  (name, statistics.median(browser), ' '.join('%.1f' % t for t in browser), native[benchmark], ratio))
            if ratio > 3:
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
