#!/usr/bin/env python3
"""Writes src/core/X87Pass.cpp: emits the numeric part of one integrator pass as x87 stack code.

Usage: python3 src/core/X87PassGen.py > src/core/X87Pass.cpp

Values are SSA names. Inputs live in memory (State, the step); constants are exact floats.
The order of operations is chosen by a list scheduler over the dependence graph (only
independent operations move); the x87 stack is allocated with farthest-next-use eviction.
"""
import math, random, sys

ops = []      # (dst, kind, a, b)   kind in add sub mul div abs ; b may be ('c', name)
def op(dst, kind, a, b=None): ops.append((dst, kind, a, b)); return dst
C = lambda n: ('c', n)

def build():
    # hh := h / 2 (as h * 0.5) comes with the inputs (PROLOGUE).
    op('p', 'sub', 'sW', C('half'))
    op('ya', 'mul', 'sY', 'sY'); op('zb', 'mul', 'sZ', 'sZ'); op('c0', 'add', 'ya', 'zb')
    op('wd', 'mul', 'sW', 'sW'); op('e0', 'add', 'c0', 'wd'); op('fw', 'sub', 'sW', 'e0')
    op('qy', 'mul', 'p', 'sY'); op('fy', 'sub', 'qy', 'sZ')
    op('qz', 'mul', 'p', 'sZ'); op('fz', 'add', 'qz', 'sY')
    for c in 'wyz':
        op('F_k1'+c, 'mul', 'f'+c, 'h')
        op('T_k1'+c, 'mul', 'f'+c, 'hh')
    S = lambda c: 's' + c.upper()
    steps = [('F', 'h', 's'), ('H', 'hh', 's'), ('T', 'hh', 'H_r')]
    base = lambda b, c: ('s' + c.upper()) if b == 's' else b + c
    # The halved first stage of the full step is the first stage of the first half step.
    K1 = {'F': 'F_k1', 'H': 'F_m', 'T': 'T_k1'}
    for X, hx, b in steps:
        k1 = K1[X]
        for c in 'wyz':
            op(X+'_m'+c, 'mul', k1+c, C('half'))
            op(X+'_a'+c, 'add', X+'_m'+c, S(c))
        for c in 'wyz':
            op(X+'_bk'+c, 'sub', S(c), k1+c)
        rhs(X+'_a', X+'_k2', hx, X+'_f2')
        for c in 'wyz':
            op(X+'_2k'+c, 'add', X+'_k2'+c, X+'_k2'+c)
            op(X+'_d'+c, 'add', X+'_bk'+c, X+'_2k'+c)
        for c in 'wyz':
            op(X+'_4k'+c, 'mul', X+'_k2'+c, C('four'))
            op(X+'_g'+c, 'add', X+'_4k'+c, k1+c)
        rhs(X+'_d', X+'_k3', hx, X+'_f3')
        for c in 'wyz':
            op(X+'_g2'+c, 'add', X+'_g'+c, X+'_k3'+c)
            op(X+'_g3'+c, 'div', X+'_g2'+c, C('six'))
            op(X+'_r'+c, 'add', X+'_g3'+c, base(b, c))
    op('tol', 'mul', 'Eps', 'hh')
    for c in 'yzw':
        op('x'+c, 'sub', 'T_r'+c, 'F_r'+c)
        op('e'+c, 'abs', 'x'+c)

def rhs(a, k, hx, t):
    y, z, w = a+'y', a+'z', a+'w'
    op(t+'p', 'sub', w, C('half'))
    op(t+'ya', 'mul', y, y); op(t+'zb', 'mul', z, z); op(t+'c0', 'add', t+'ya', t+'zb')
    op(t+'wd', 'mul', w, w); op(t+'e0', 'add', t+'c0', t+'wd'); op(t+'fw', 'sub', w, t+'e0')
    op(t+'qy', 'mul', t+'p', y); op(t+'fy', 'sub', t+'qy', z)
    op(t+'qz', 'mul', t+'p', z); op(t+'fz', 'add', t+'qz', y)
    for c in 'wyz': op(k+c, 'mul', t+'f'+c, hx)

def rhs_lean(a, k, hx, t):
    """The right-hand sides in an order that needs two registers besides the arguments."""
    y, z, w = ('sY', 'sZ', 'sW') if a == 's' else (a+'y', a+'z', a+'w')
    op(t+'p', 'sub', w, C('half'))
    op(t+'qy', 'mul', t+'p', y); op(t+'fy', 'sub', t+'qy', z)
    op(t+'qz', 'mul', t+'p', z); op(t+'fz', 'add', t+'qz', y)
    op(t+'ya', 'mul', y, y); op(t+'zb', 'mul', z, z); op(t+'c0', 'add', t+'ya', t+'zb')
    op(t+'wd', 'mul', w, w); op(t+'e0', 'add', t+'c0', t+'wd'); op(t+'fw', 'sub', w, t+'e0')
    for c in 'wyz': op(k+c, 'mul', t+'f'+c, hx)

def kutta_lean(X, k1, hx, base):
    S = lambda c: 's' + c.upper()
    for c in 'yzw':
        if X+'_m'+c not in [o[0] for o in ops]: op(X+'_m'+c, 'mul', k1+c, C('half'))
        op(X+'_a'+c, 'add', X+'_m'+c, S(c))
    rhs_lean(X+'_a', X+'_k2', hx, X+'_f2')
    for c in 'yzw':
        op(X+'_bk'+c, 'sub', S(c), k1+c)
        op(X+'_2k'+c, 'add', X+'_k2'+c, X+'_k2'+c)
        op(X+'_d'+c, 'add', X+'_bk'+c, X+'_2k'+c)
        op(X+'_4k'+c, 'mul', X+'_k2'+c, C('four'))
        op(X+'_g'+c, 'add', X+'_4k'+c, k1+c)
    rhs_lean(X+'_d', X+'_k3', hx, X+'_f3')
    for c in 'yzw':
        op(X+'_g2'+c, 'add', X+'_g'+c, X+'_k3'+c)
        op(X+'_g3'+c, 'div', X+'_g2'+c, C('six'))
        op(X+'_r'+c, 'add', X+'_g3'+c, base(c))

def build_blocked():
    """One step after the other, each from its own evaluation of the right-hand sides at s (the
    same operations on the same operands give the same bits), so that only the results of the
    steps wait in memory: the first half step first (the second builds on it), then the second,
    then the full step."""
    S = lambda c: 's' + c.upper()
    rhs_lean('s', 'H0_k', 'h', 'H0_')
    for c in 'yzw': op('H_k1'+c, 'mul', 'H0_k'+c, C('half'))
    kutta_lean('H', 'H_k1', 'hh', S)
    rhs_lean('s', 'T_k1', 'hh', 'T0_')
    kutta_lean('T', 'T_k1', 'hh', lambda c: 'H_r' + c)
    rhs_lean('s', 'F_k1', 'h', 'F0_')
    kutta_lean('F', 'F_k1', 'h', S)
    op('tol', 'mul', 'Eps', 'hh')
    for c in 'yzw':
        op('x'+c, 'sub', 'T_r'+c, 'F_r'+c)
        op('e'+c, 'abs', 'x'+c)

def build_lean():
    """The order of build() with the right-hand sides in the order of rhs_lean and each step's
    stages as in kutta_lean: one evaluation at s for the full and the second half step."""
    S = lambda c: 's' + c.upper()
    rhs_lean('s', 'F_k1', 'h', '')
    for c in 'wyz': op('T_k1'+c, 'mul', 'f'+c, 'hh')
    for X in STEP_ORDER:
        if X == 'F': kutta_lean('F', 'F_k1', 'h', S)
        if X == 'H':
            for c in 'yzw':
                if 'F_m'+c not in [o[0] for o in ops]: op('F_m'+c, 'mul', 'F_k1'+c, C('half'))
            kutta_lean('H', 'F_m', 'hh', S)
        if X == 'T' and not REUSE: kutta_lean('T', 'T_k1', 'hh', lambda c: 'H_r' + c)
        if X == 'T' and REUSE:
            # The second half step's first stage (h/2 times the right-hand sides) is the first
            # half step's (their product with h, halved) unless a product is denormal or
            # infinite: then its later stages from the same s are the first's too, and its rise.
            # T_q, the sum of the differences' magnitudes, is zero exactly when the two are the
            # same; the tail hands any other pass to the C++ pass.
            for c in 'yzw': op('T_r'+c, 'add', 'H_g3'+c, 'H_r'+c)
            for c in 'yzw':
                op('T_x'+c, 'sub', 'T_k1'+c, 'F_m'+c)
                op('T_e'+c, 'abs', 'T_x'+c)
            op('T_q0', 'add', 'T_ey', 'T_ez')
            op('T_q', 'add', 'T_q0', 'T_ew')
    op('tol', 'mul', 'Eps', 'hh')
    for c in 'yzw':
        op('x'+c, 'sub', 'T_r'+c, 'F_r'+c)
        op('e'+c, 'abs', 'x'+c)

STEP_ORDER = 'FHT'
REUSE = '--no-reuse' not in sys.argv
if not REUSE: sys.argv.remove('--no-reuse')
POP_BY_EXCHANGE = '--xpop' in sys.argv
if POP_BY_EXCHANGE: sys.argv.remove('--xpop')
for a in list(sys.argv):
    if a.startswith('--steps='): STEP_ORDER = a[8:]; sys.argv.remove(a)
if '--blocked' in sys.argv:
    sys.argv.remove('--blocked')
    build_blocked()
elif '--first' in sys.argv:
    sys.argv.remove('--first')
    build()
else:
    build_lean()
INPUTS = {'sY': '0(%[st])', 'sZ': '16(%[st])', 'sW': '32(%[st])', 'Eps': '32(%[b])'}
# The steps, each used about a dozen times, are kept as the exact sum of two doubles, hi + lo:
# loading hi and adding lo gives the value back exactly and is cheaper than an 80-bit load
# (PROLOGUE). For the state, used as often, 80-bit loads came out faster.
SPLIT = {'h': 0, 'hh': 16}
SPILL_BASE = 32
CONST = {'half': '0(%[k])', 'four': '4(%[k])', 'six': '8(%[k])'}
OUTPUTS = ['T_ry', 'T_rz', 'T_rw', 'ey', 'ez', 'ew', 'tol'] + (['T_q'] if REUSE else [])
# (left on the stack, st(0) = last)
LOOP_CARRIED = {'T_ry': 'sY', 'T_rz': 'sZ', 'T_rw': 'sW'}     # the next pass starts from these

# Latencies in cycles of the unit (fadd/fmul about 2.0 ns, fdiv 4.7 ns at 3.24 GHz).
LAT = {'add': 6.5, 'sub': 6.5, 'mul': 6.5, 'div': 15.4, 'abs': 1.0}

N = len(ops)
PROD = {o[0]: i for i, o in enumerate(ops)}
def operands(i):
    d, k, a, b = ops[i]
    return [v for v in dict.fromkeys((a, b)) if isinstance(v, str)]
USERS = {i: [] for i in range(N)}
for i in range(N):
    for v in operands(i):
        if v in PROD: USERS[PROD[v]].append(i)
# Critical path from each operation to the end of the pass; the state carried into the next
# pass counts more than the differences (the decision is predicted, the state is waited for).
PRIO = [0.0] * N
for i in reversed(range(N)):
    sink = 30.0 if ops[i][0] in LOOP_CARRIED else 0.0
    PRIO[i] = LAT[ops[i][1]] + max([PRIO[u] for u in USERS[i]] + [sink])


def schedule(P, seed):
    """List scheduling by critical path, with a bound on the values alive at once."""
    rnd = random.Random(seed)
    uses_left = {}
    for i in range(N):
        for v in operands(i): uses_left[v] = uses_left.get(v, 0) + 1
    ndeps = [sum(1 for v in operands(i) if v in PROD) for i in range(N)]
    ready = {i for i in range(N) if ndeps[i] == 0}
    ready_t = {}
    live = set(); order = []; t = 0.0
    noise = [rnd.random() * P['noise'] for _ in range(N)]
    while ready:
        best = None
        for i in ready:
            deps = [v for v in operands(i) if v in PROD]
            start = max([ready_t[v] for v in deps], default=0.0)
            dies = sum(1 for v in deps if uses_left[v] == 1)
            loads = sum(1 for v in operands(i) if v not in PROD)
            delta = 1 - dies
            over = len(live) + delta - P['cap']
            score = (PRIO[i] - P['wait'] * max(0.0, start - t)
                     - P['press'] * max(0, over) * (1 if delta > 0 else -1) * (delta != 0)
                     - P['load'] * loads + noise[i])
            if best is None or score > best[0]: best = (score, i, start)
        _, i, start = best
        ready.discard(i)
        t = max(t, start - P['ooo']) + P['step']
        ready_t[ops[i][0]] = max(start, t) + LAT[ops[i][1]]
        for v in operands(i):
            uses_left[v] -= 1
            if uses_left[v] == 0: live.discard(v)
        live.add(ops[i][0])
        order.append(i)
        for u in USERS[i]:
            ndeps[u] -= 1
            if ndeps[u] == 0: ready.add(u)
    assert len(order) == N
    return [ops[i] for i in order]


def emit(order, P):
    """Allocates the unit's stack over a fixed order: a value is evicted by its next use, a value
    with a copy in memory before one without. Returns the code and, for the timing model, each
    instruction as (class, operands, result)."""
    uses = {}
    for n, (d, k, a, b) in enumerate(order):
        for v in dict.fromkeys((a, b)):
            if isinstance(v, str): uses.setdefault(v, []).append(n)
    for v in OUTPUTS: uses.setdefault(v, []).append(len(order) + 1)
    def next_use(v, n):
        for u in uses.get(v, []):
            if u > n: return u
        return None
    st = []            # st[0] is the top
    mem = dict(INPUTS) # values with a valid memory copy
    for v, o in SPLIT.items(): mem[v] = o
    slots = 0
    out = []; ev = []; stats = {'fldt': 0, 'fstpt': 0}
    cur = 0
    def emit1(text, cls, srcs=(), dst=None):
        out.append(text); ev.append((cls, tuple(srcs), dst))
    def top(v):
        i = st.index(v)
        if i: emit1(f'fxch %st({i})', 'xch'); st[0], st[i] = st[i], st[0]
    def pop_at(i):
        # ffreep pops at half the cost of fstp on this unit.
        if i == 0: emit1('ffreep %st(0)', 'pop'); st.pop(0)
        elif POP_BY_EXCHANGE: top(st[i]); emit1('ffreep %st(0)', 'pop'); st.pop(0)
        else: emit1(f'fstp %st({i})', 'pop'); st[i] = st[0]; st.pop(0)
    def make_room(n, keep):
        nonlocal slots
        while len(st) > 8 - n:
            cand = [v for v in st if v not in keep]
            def key(v):
                nu = next_use(v, cur) or 10**9
                return nu + (P['split'] if v in SPLIT else P['clean'] if v in mem else 0)
            v = max(cand, key=key)
            if v in mem: pop_at(st.index(v))
            else:
                mem[v] = f'{SPILL_BASE + 16*slots}(%[sp])'; slots += 1
                top(v); emit1(f'fstpt {mem[v]}', 'st', [v], ('mem', v)); st.pop(0); stats['fstpt'] += 1
    def load(v, keep):
        make_room(1, keep)
        if v in SPLIT:
            o = SPLIT[v]
            out.append(f'fldl {o}(%[sp])')
            emit1(f'faddl {o + 8}(%[sp])', 'ldsplit', [('mem', v)], v); st.insert(0, v); return
        cls = 'ldin' if v in INPUTS else 'ldsp'
        emit1(f'fldt {mem[v]}', cls, [('mem', v)], v); st.insert(0, v); stats['fldt'] += 1
    def dies(v, n): return next_use(v, n) is None
    def copy(v, keep):
        make_room(1, keep); emit1(f'fld %st({st.index(v)})', 'copy', [v], v); st.insert(0, v)
    names = {'add': 'fadd', 'sub': 'fsub', 'mul': 'fmul', 'div': 'fdiv'}
    for cur, (d, k, a, b) in enumerate(order):
        srcs = [v for v in dict.fromkeys((a, b)) if isinstance(v, str)]
        if k == 'abs':
            if a not in st: load(a, {a})
            if not dies(a, cur): copy(a, {a})
            top(a); emit1('fabs', 'abs', [a], d); st[0] = d
            continue
        bs = isinstance(b, tuple)
        for v in srcs:
            if v not in st: load(v, set(srcs))
        m = names[k]
        if bs:
            cst = CONST[b[1]]
            if dies(a, cur): top(a)
            else: copy(a, {a})
            emit1(f'{m}s {cst}', k, [a], d); st[0] = d
            continue
        if a == b:
            if dies(a, cur): top(a)
            else: copy(a, {a})
            emit1(f'{m} %st(0), %st', k, [a], d); st[0] = d
            continue
        da, db = dies(a, cur), dies(b, cur)
        comm = k in ('add', 'mul')
        if da and db:
            # result replaces one operand, the other is popped
            if comm:
                top(a); i = st.index(b); emit1(f'{m}p %st, %st({i})', k, srcs, d); st[i] = d; st.pop(0)
            else:
                top(b); i = st.index(a); emit1(f'{m}rp %st, %st({i})', k, srcs, d); st[i] = d; st.pop(0)   # st(i) = a - b
        elif da:
            top(a); emit1(f'{m} %st({st.index(b)}), %st', k, srcs, d); st[0] = d
        elif db:
            top(b); emit1(f'{m}{"" if comm else "r"} %st({st.index(a)}), %st', k, srcs, d); st[0] = d
        else:
            copy(a, {a, b})
            emit1(f'{m} %st({st.index(b)}), %st', k, srcs, d); st[0] = d
    cur = len(order)
    # arrange the outputs: st(0)=tol ... in OUTPUTS reversed order
    for v in list(st):
        if v not in OUTPUTS: pop_at(st.index(v))
    for v in OUTPUTS:
        if v not in st: load(v, set(OUTPUTS))
    want = list(reversed(OUTPUTS))
    for pos in range(len(want) - 1, -1, -1):
        v = want[pos]
        if st.index(v) != pos:
            top(v)
            if pos: emit1(f'fxch %st({pos})', 'xch'); st[0], st[pos] = st[pos], st[0]
    assert st == want, (st, want)
    return out, ev, stats, slots


# A rough model of the unit, to compare orders: in-order dispatch through a bounded scheduler,
# out-of-order issue to an adder, a multiplier and a divider. 80-bit loads and stores are
# microcoded and share one sequencer, measured at about 4 cycles a load and 5 a store whatever
# runs beside them; a reload waits for its store.
MODEL = {'fe': {'xch': 0.15, 'ldsplit': 1.33}, 'fe_other': 0.67, 'sched': 24, 'lat_load': 7.0, 'fwd': 16.5, 'gap': 40.0, 'tail': 30,
         'tail_mem': 7 * 4 + 5 * 5}
UNIT = {'add': 'A', 'sub': 'A', 'abs': 'A', 'copy': 'A', 'ldsplit': 'A', 'mul': 'M', 'div': 'D',
        'ldin': 'X', 'ldsp': 'X', 'st': 'X'}
ULAT = dict(LAT, copy=1.0, ldsplit=13.5)
OCC = {'div': 6, 'ldin': 4, 'ldsp': 4, 'st': 5}

def simulate(ev, passes=3):
    import heapq
    busy = {}
    def issue(cls, t):
        unit, occ = UNIT[cls], OCC.get(cls, 1)
        c = int(t + 0.999)
        while any((unit, c + j) in busy for j in range(occ)): c += 1
        for j in range(occ): busy[(unit, c + j)] = 1
        return float(c)
    fe = 0.0; waiting = []; ready = {}; ends = []
    for p in range(passes):
        for cls, srcs, dst in ev:
            fe += MODEL['fe'].get(cls, MODEL['fe_other'])
            disp = fe
            while len(waiting) >= MODEL['sched']:
                disp = max(disp, heapq.heappop(waiting))
            while waiting and waiting[0] <= disp: heapq.heappop(waiting)
            fe = disp
            if cls in ('xch', 'pop'): continue
            rt = disp
            for s in srcs:
                if isinstance(s, tuple):     # memory
                    v = s[1]
                    if cls == 'ldin':
                        rt = max(rt, ready.get((p, 'in', v), 0.0))
                    elif cls == 'ldsplit':
                        rt = max(rt, ready.get((p, 'in', v), 0.0) + 20)
                    else:
                        rt = max(rt, ready[(p, 'mem', v)] - MODEL['lat_load'])
                else:
                    rt = max(rt, ready[(p, s)])
            start = issue(cls, rt)
            heapq.heappush(waiting, start)
            if cls == 'st':
                ready[(p, 'mem', srcs[0])] = start + MODEL['fwd']
            elif cls in ('ldin', 'ldsp'):
                ready[(p, dst)] = start + MODEL['lat_load']
            else:
                ready[(p, dst)] = start + ULAT[cls]
        # the tail stores the state the next pass loads
        for v, s in LOOP_CARRIED.items():
            ready[(p + 1, 'in', s)] = ready[(p, v)] + 3 * 6.5 + MODEL['fwd'] - MODEL['lat_load']
        fe += MODEL['tail'] * 0.67 + MODEL['gap']
        for j in range(MODEL['tail_mem']): busy[('X', int(fe) + j)] = 1
        ends.append(max(ready[(p, v)] for v in OUTPUTS))
    return (ends[-1] - ends[0]) / (passes - 1)


def cost(order):
    body, ev, stats, slots = emit([ops[i] for i in order], DEFAULT)
    return simulate(ev), stats

def anneal(order, iters, seed, t0=8.0):
    """Improves an order by moving single operations between their operands and their users."""
    rnd = random.Random(seed)
    order = list(order)
    cur, _ = cost(order)
    best = (cur, list(order))
    for n in range(iters):
        temp = t0 * (1 - n / iters) + 0.05
        pos = {o: p for p, o in enumerate(order)}
        i = rnd.choice(order)
        p = pos[i]
        lo = max([pos[PROD[v]] for v in operands(i) if v in PROD], default=-1) + 1
        hi = min([pos[u] for u in USERS[i]], default=len(order)) - 1
        if hi <= lo: continue
        q = rnd.randint(lo, hi)
        if q == p: continue
        new = list(order); new.pop(p); new.insert(q if q < p else q, i)
        c, _ = cost(new)
        if c <= cur or rnd.random() < math.exp((cur - c) / temp):
            order, cur = new, c
            if c < best[0]:
                best = (c, list(new))
    return best

DEFAULT = {'cap': 7, 'press': 8.0, 'wait': 1.0, 'load': 2.0, 'ooo': 30.0, 'step': 1.0,
           'noise': 0.01, 'clean': 0.5, 'split': 20}

def generate(P, seed):
    order = schedule(P, seed)
    body, ev, stats, slots = emit(order, P)
    return simulate(ev), body, stats, slots

def search(trials, seed):
    rnd = random.Random(seed)
    best = None
    for n in range(trials):
        P = dict(DEFAULT) if n == 0 else {
            'cap': rnd.choice([5, 6, 7, 8, 9]), 'press': rnd.uniform(0, 30),
            'wait': rnd.uniform(0, 3), 'load': rnd.uniform(0, 10),
            'ooo': rnd.uniform(0, 80), 'step': rnd.uniform(0.3, 2),
            'noise': rnd.uniform(0, 10), 'clean': rnd.choice([0, 0.5, 3, 10, 30]),
            'split': rnd.choice([0, 5, 20, 60])}
        s = rnd.randrange(1 << 30)
        cyc, body, stats, slots = generate(P, s)
        if best is None or cyc < best[0]:
            best = (cyc, P, s, stats)
            sys.stderr.write(f'{n}: {cyc:.1f} cycles {stats} {P} seed {s}\n')
    return best

CHOSEN = DEFAULT
CHOSEN_SEED = 1

TEMPLATE = r'''#include "X87Pass.h"

#include <cstddef>
#include <cstdint>

#if QUORVANE_HAVE_X87_PASS

QUORVANE_EXTENDED_NAMESPACE_BEGIN

// The pass as x87 code of our own: the compilers keep few extended reals on the unit's stack
// and spill most of the pass to memory, and 80-bit loads and stores are slow. The operations
// are those of ReferencePass, each rounded once under the control word InitFloatingPoint sets;
// only independent operations are reordered. As in ReferencePass, the right-hand sides at the
// start of the pass are computed once for the full step and the second half step, and no
// stage's position is computed (the position is not an argument of the equations). The second
// half step's later stages and rise are the first half step's whenever its first stage is the
// same to the bit (the same operations on the same operands), which the pass checks; a pass
// where it is not goes to ReferencePass with the status word it started with. Values that
// wait long between their uses go to the spill area. Written by X87PassGen.py, which allocates
// the unit's stack and evicts the value needed farthest ahead.
//
// Constants are single-precision floats, exactly representable, as single-precision operands
// cost far less than 80-bit loads: 0.5 (halving, as a product), 4, 6 and 7 (the divisions by 6
// and 7 stay divisions), 2, and infinity for the tests of finiteness.
namespace {
struct PassConstants {
    float Half, Four, Six, Seven, Two, Infinity;
};
constexpr PassConstants Constants = {0.5f, 4.0f, 6.0f, 7.0f, 2.0f, __builtin_inff()};
static_assert(offsetof(PassConstants, Infinity) == 20);

// Status back to what it was (its exception flags among it), the rest of the environment kept.
void RestoreStatus(std::uint16_t Status) {
    struct {
        std::uint16_t Control, Unused0, Status, Unused1;
        std::uint32_t Rest[5];
    } Environment;
    static_assert(sizeof Environment == 28);
    asm volatile("fnstenv %0" : "=m"(Environment));
    Environment.Status = Status;
    asm volatile("fldenv %0" : : "m"(Environment));
}
}  // namespace

PassOutcome X87Pass(SystemState& State, Extended& X, Extended& H, const PassBounds& B) {
    long double spill[@SLOTS@];
    int outcome;
    std::uint16_t status;
    asm volatile(
@ASM@
        : "=&a"(outcome), [sw] "=m"(status)
        : [st] "r"(&State), [x] "r"(&X), [h] "r"(&H), [b] "r"(&B), [k] "r"(&Constants),
          [sp] "r"(spill)
        : "rcx", "rdx", "cc", "memory", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)",
          "st(7)");
    if (outcome == 3) return ReferencePass(State, X, H, B);
    if (outcome == 4) {
        // Handed on after its arithmetic: the flags are to be those of the C++ pass alone.
        RestoreStatus(status);
        return ReferencePass(State, X, H, B);
    }
    return PassOutcome(outcome);
}

QUORVANE_EXTENDED_NAMESPACE_END

#endif
'''
if len(sys.argv) > 1 and sys.argv[1] == '--anneal':
    c, order = anneal(range(N), int(sys.argv[2]), int(sys.argv[3]))
    sys.stderr.write(f'{c:.1f} cycles {cost(order)[1]}\n')
    print(' '.join(ops[i][0] for i in order))
    sys.exit(0)
if len(sys.argv) > 1 and sys.argv[1] == '--search':
    search(int(sys.argv[2]), int(sys.argv[3]))
    sys.exit(0)
if len(sys.argv) > 1 and sys.argv[1] == '--params':
    CHOSEN = eval(sys.argv[2]); CHOSEN_SEED = int(sys.argv[3])
if len(sys.argv) > 1 and sys.argv[1] == '--order':
    names = open(sys.argv[2]).read().split()
    byname = {o[0]: o for o in ops}
    assert sorted(names) == sorted(byname)
    body, ev, stats, slots = emit([byname[n] for n in names], DEFAULT); cyc = simulate(ev)
elif len(sys.argv) > 1 and sys.argv[1] == '--params':
    cyc, body, stats, slots = generate(CHOSEN, CHOSEN_SEED)
else:
    body, ev, stats, slots = emit(list(ops), DEFAULT); cyc = simulate(ev)
sys.stderr.write(f'body: {len(body)} instructions, {stats}, {slots} spill slots, model {cyc:.1f} cycles\n')
# The fast path needs the split values normal and well inside the range of doubles, so that hi
# and lo are exact; other passes (zero, huge or tiny steps, infinities, NaN) take the C++ pass.
# The exponent is biased by 16383; the explicit integer bit must be set.
def guard(off, base):
    return [f'movzwl {off + 8}(%[{base}]), %%ecx', 'and $0x7fff, %%ecx', 'sub $15483, %%ecx',
            'cmp $1800, %%ecx', 'ja 7f', f'cmpb $0, {off + 7}(%[{base}])', 'jns 7f']
def split(v):
    o = SPLIT[v]
    return [f'fstl {o}(%[sp])', f'fsubl {o}(%[sp])', f'fstpl {o + 8}(%[sp])']
PROLOGUE = (['// Only a normal step of moderate size takes this path.'] + guard(0, 'h')
            + ['// The status word before the pass, for a pass handed on after its arithmetic.',
               'fnstsw %[sw]']
            + ['// h and hh := h * 0.5 as hi + lo, hi the double nearest, lo the exact rest.']
            + ['fldt 0(%[h])', 'fld %st(0)'] + split('h') + ['fmuls 0(%[k])'] + split('hh'))

REUSE_TEST = r'''
// st: q tol ew ez ey Trw Trz Try. A pass whose second half step's first stage is not the first
// half step's to the bit (q is not zero) goes to the C++ pass, the status word restored.
ftst
fnstsw %%ax
and $0x4500, %%ax
cmp $0x4000, %%ax
jne 1f
ffreep %st(0)
'''
TAIL = r'''
// st: tol ew ez ey Trw Trz Try. A difference or the tolerance that is not finite is a fault:
// infinity is not below it (or the comparison is unordered), or the tolerance is -infinity.
flds 20(%[k])
fucomi %st(4), %st
jbe 8f
fucomi %st(3), %st
jbe 8f
fucomi %st(2), %st
jbe 8f
fucomi %st(1), %st
jbe 8f
fchs
fucomi %st(1), %st
je 8f
ffreep %st(0)
xor %%eax, %%eax
xor %%edx, %%edx
fcomi %st(3), %st
seta %%al
fcomi %st(2), %st
seta %%cl
and %%cl, %%al
fcomi %st(1), %st
seta %%cl
and %%cl, %%al
fdivs 12(%[k])
fcomi %st(3), %st
seta %%dl
fcomi %st(2), %st
seta %%cl
and %%cl, %%dl
fcomi %st(1), %st
seta %%cl
and %%cl, %%dl
ffreep %st(0)
ffreep %st(0)
ffreep %st(0)
ffreep %st(0)
fldl 16(%[sp])
faddl 24(%[sp])
test %%al, %%al
jnz 2f
fldt 16(%[b])
fcomip %st(1), %st
jae 2f
fstpt 0(%[h])
ffreep %st(0)
ffreep %st(0)
ffreep %st(0)
xor %%eax, %%eax
jmp 9f
2:
fxch %st(1)
fstpt 32(%[st])
fxch %st(1)
fstpt 16(%[st])
fxch %st(1)
fstpt 0(%[st])
fmuls 16(%[k])
fldt 0(%[x])
fadd %st(1), %st
test %%dl, %%dl
jz 3f
fxch %st(1)
fmuls 16(%[k])
fxch %st(1)
3:
fld %st(0)
fadd %st(2), %st
fldt 0(%[b])
fxch %st(1)
fcomip %st(1), %st
ja 4f
ffreep %st(0)
jmp 5f
4:
fsub %st(1), %st
fstp %st(2)
5:
fld %st(0)
fabs
flds 20(%[k])
fucomip %st(1), %st
ffreep %st(0)
jbe 6f
fld %st(1)
fabs
flds 20(%[k])
fucomip %st(1), %st
ffreep %st(0)
jbe 6f
fstpt 0(%[x])
fstpt 0(%[h])
mov $1, %%eax
jmp 9f
6:
ffreep %st(0)
ffreep %st(0)
mov $2, %%eax
jmp 9f
@HANDED_ON@8:
mov $2, %%eax
10:
''' + 'ffreep %st(0)\n' * 8 + r'''jmp 9f
7:
mov $3, %%eax
9:
'''
def q(line):
    line = line.strip()
    if not line: return None
    if line.startswith('//'): return '        ' + line
    # body lines carry single % for registers; asm template needs %%
    if '%%' not in line:
        line = line.replace('%st', '%%st')
    return f'        "{line}\\n"'
# With q still on the stack, a pass handed on pops as many values as a faulty one.
TAIL = TAIL.replace('@HANDED_ON@', '1:\nmov $4, %%eax\njmp 10f\n' if REUSE else '')
lines = ([q(l) for l in PROLOGUE + body] + [q(l) for l in (REUSE_TEST if REUSE else '').splitlines()]
         + [q(l) for l in TAIL.splitlines()])
asm = '\n'.join(l for l in lines if l)
print(TEMPLATE.replace('@ASM@', asm).replace('@SLOTS@', str(SPILL_BASE // 16 + slots)), end='')
