#!/usr/bin/env python3
# The CPU time of every CTest entry of a build, where wall times under a
# shared machine's load say little: runs the entries as CTest lists them
# (command, environment, working folder; an entry that needs a fixture waits
# for the entries that set it up, a clean-up for those that use it), JOBS at
# a time, dearest first, and records each entry's user + system time (its
# own and its waited children's). Prints each entry as it ends, then the
# totals; writes "cpu wall name ok|FAIL" lines, dearest first, to OUT.
#   bench/test_phase_cpu.py BUILD_FOLDER JOBS [NAME_REGEX] [OUT] [LOG_FOLDER]
import json, os, re, subprocess, sys, time

build, jobs = sys.argv[1], int(sys.argv[2])
pattern = sys.argv[3] if len(sys.argv) > 3 else ''
out = sys.argv[4] if len(sys.argv) > 4 else 'test_phase_cpu.txt'
logs = sys.argv[5] if len(sys.argv) > 5 else 'test_phase_logs'
os.makedirs(logs, exist_ok=True)
listing = json.loads(subprocess.check_output(['ctest', '--test-dir', build, '--show-only=json-v1']))
tests = []
for t in listing['tests']:
    if pattern and not re.search(pattern, t['name']):
        continue
    p = {x['name']: x['value'] for x in t.get('properties', [])}
    tests.append(dict(name=t['name'], cmd=t['command'], env=p.get('ENVIRONMENT', []),
                      cwd=p.get('WORKING_DIRECTORY', build), cost=p.get('COST', 0),
                      setup=p.get('FIXTURES_SETUP', []), req=p.get('FIXTURES_REQUIRED', []),
                      clean=p.get('FIXTURES_CLEANUP', [])))
base = dict(os.environ)
base.update(QT_QPA_PLATFORM='offscreen', SDL_AUDIODRIVER='dummy',
            ASAN_OPTIONS='detect_leaks=1:abort_on_error=0', UBSAN_OPTIONS='print_stacktrace=1:halt_on_error=1')
done, running, results = set(), {}, []


def ready(t):
    for f in t['req']:
        if any(f in x['setup'] and x['name'] not in done for x in tests):
            return False
    for f in t['clean']:
        if any((f in x['req'] or f in x['setup']) and x['name'] not in done for x in tests):
            return False
    return True


pending = sorted(tests, key=lambda t: -t['cost'])
start = time.time()
while pending or running:
    while len(running) < jobs:
        t = next((t for t in pending if ready(t)), None)
        if not t:
            break
        pending.remove(t)
        env = dict(base)
        env.update(e.split('=', 1) for e in t['env'])
        log = open(os.path.join(logs, t['name'].replace('/', '_') + '.log'), 'w')
        p = subprocess.Popen(t['cmd'], cwd=t['cwd'], env=env, stdout=log, stderr=subprocess.STDOUT)
        # The Popen object is kept: one dropped while its child runs is reaped
        # by the next Popen's clean-up, and its entry would never end here.
        running[p.pid] = (t, time.time(), log, p)
    if not running:
        sys.exit('entries wait on fixtures nobody sets up: ' + ', '.join(t['name'] for t in pending))
    pid, status, usage = os.wait4(-1, 0)
    if pid not in running:
        continue
    t, began, log, _ = running.pop(pid)
    log.close()
    wall, cpu = time.time() - began, usage.ru_utime + usage.ru_stime
    ok = os.waitstatus_to_exitcode(status) == 0
    done.add(t['name'])
    results.append((cpu, wall, t['name'], ok))
    print(f"{t['name']:70s} {wall:7.2f} s wall {cpu:7.2f} s cpu {'ok' if ok else 'FAIL'}", flush=True)
with open(out, 'w') as f:
    for cpu, wall, name, ok in sorted(results, reverse=True):
        f.write(f"{cpu:.2f} {wall:.2f} {name} {'ok' if ok else 'FAIL'}\n")
print(f"entries {len(results)} wall {time.time() - start:.1f} s summed wall {sum(r[1] for r in results):.1f} s "
      f"cpu {sum(r[0] for r in results):.1f} s failed {sum(not r[3] for r in results)}")
sys.exit(1 if any(not r[3] for r in results) else 0)
