#!/usr/bin/env python3
"""Writes src/core/X87Pass.cpp: emits the numeric part of one integrator pass as x87 stack code.

Usage: python3 src/core/X87PassGen.py > src/core/X87Pass.cpp

Values are SSA names. Inputs live in memory (State, the step); constants are exact floats.
The order of operations is chosen by a list scheduler over the dependence graph (only
independent operations move); the x87 stack is allocated with farthest-next-use eviction.
"""
import sys, random

ops = []      # (dst, kind, a, b)   kind in add sub mul div abs ; b may be ('c', name)
def op(dst, kind, a, b=None): ops.append((dst, kind, a, b)); return dst
C = lambda n: ('c', n)

def build():
    op('hh', 'mul', 'h', C('half'))
    op('p', 'sub', 'sW', C('half'))
    op('ya', 'mul', 'sY', 'sY'); op('zb', 'mul', 'sZ', 'sZ'); op('c0', 'add', 'ya', 'zb')
    op('wd', 'mul', 'sW', 'sW'); op('e0', 'add', 'c0', 'wd'); op('fw', 'sub', 'sW', 'e0')
    op('qy', 'mul', 'p', 'sY'); op('fy', 'sub', 'qy', 'sZ')
    op('qz', 'mul', 'p', 'sZ'); op('fz', 'add', 'qz', 'sY')
    for c in 'wyz':
        op('F_k1'+c, 'mul', 'f'+c, 'h')
        op('T_k1'+c, 'mul', 'f'+c, 'hh')
        op('H_k1'+c, 'mul', 'F_k1'+c, C('half'))
    S = lambda c: 's' + c.upper()
    steps = [('F', 'h', 's'), ('H', 'hh', 's'), ('T', 'hh', 'H_r')]
    base = lambda b, c: ('s' + c.upper()) if b == 's' else b + c
    for X, hx, b in steps:
        for c in 'wyz':
            op(X+'_m'+c, 'mul', X+'_k1'+c, C('half'))
            op(X+'_a'+c, 'add', X+'_m'+c, S(c))
        for c in 'wyz':
            op(X+'_bk'+c, 'sub', S(c), X+'_k1'+c)
        rhs(X+'_a', X+'_k2', hx, X+'_f2')
        for c in 'wyz':
            op(X+'_2k'+c, 'add', X+'_k2'+c, X+'_k2'+c)
            op(X+'_d'+c, 'add', X+'_bk'+c, X+'_2k'+c)
        for c in 'wyz':
            op(X+'_4k'+c, 'mul', X+'_k2'+c, C('four'))
            op(X+'_g'+c, 'add', X+'_4k'+c, X+'_k1'+c)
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

build()
INPUTS = {'sY': '0(%[st])', 'sZ': '16(%[st])', 'sW': '32(%[st])', 'h': '0(%[h])', 'Eps': '32(%[b])'}
CONST = {'half': '0(%[k])', 'four': '4(%[k])', 'six': '8(%[k])'}
OUTPUTS = ['T_ry', 'T_rz', 'T_rw', 'ey', 'ez', 'ew', 'tol']   # left on the stack, st(0) = last
LAT = {'add': 6.5, 'sub': 6.5, 'mul': 6.5, 'div': 15, 'abs': 2}

def schedule(wpress, seed):
    rnd = random.Random(seed)
    prod = {o[0]: i for i, o in enumerate(ops)}
    users = {i: [] for i in range(len(ops))}
    for i, (d, k, a, b) in enumerate(ops):
        for v in (a, b):
            if isinstance(v, str) and v in prod: users[prod[v]].append(i)
    prio = [0.0] * len(ops)
    for i in reversed(range(len(ops))):
        prio[i] = LAT[ops[i][1]] + max([prio[u] for u in users[i]], default=0)
    uses_left = {}
    for d, k, a, b in ops:
        for v in (a, b):
            if isinstance(v, str): uses_left[v] = uses_left.get(v, 0) + 1
    ready_t = {}
    done = set(); order = []; t = 0.0
    live = set()
    while len(order) < len(ops):
        cands = []
        for i, (d, k, a, b) in enumerate(ops):
            if i in done: continue
            deps = [v for v in (a, b) if isinstance(v, str) and v in prod]
            if all(prod[v] in done for v in deps):
                start = max([ready_t[v] for v in deps], default=0.0)
                # register pressure: a new value, minus operands that die here
                dies = sum(1 for v in set(x for x in (a, b) if isinstance(x, str)) if uses_left[v] == (2 if a == b else 1))
                delta = 1 - dies
                score = prio[i] - max(0.0, start - t) * 3 - wpress * delta * max(0, len(live) - 5) + rnd.random() * 0.01
                cands.append((score, i))
        _, i = max(cands)
        d, k, a, b = ops[i]
        deps = [v for v in (a, b) if isinstance(v, str) and v in prod]
        start = max([ready_t[v] for v in deps] + [t])
        ready_t[d] = start + LAT[k]; t = start + 1.0
        for v in (a, b):
            if isinstance(v, str):
                uses_left[v] -= 1
                if uses_left[v] == 0: live.discard(v)
        live.add(d)
        done.add(i); order.append(ops[i])
    return order

def emit(order):
    # next uses
    uses = {}
    for n, (d, k, a, b) in enumerate(order):
        for v in (a, b):
            if isinstance(v, str): uses.setdefault(v, []).append(n)
    for v in OUTPUTS: uses.setdefault(v, []).append(len(order) + 1)
    def next_use(v, n):
        for u in uses.get(v, []):
            if u > n: return u
        return None
    st = []            # st[0] is the top
    mem = dict(INPUTS) # values with a valid memory copy
    slots = 0
    out = []; stats = {'fldt': 0, 'fstpt': 0}
    def top(v):
        i = st.index(v)
        if i: out.append(f'fxch %st({i})'); st[0], st[i] = st[i], st[0]
    def pop_at(i):
        if i == 0: out.append('fstp %st(0)'); st.pop(0)
        else: out.append(f'fstp %st({i})'); st[i] = st[0]; st.pop(0)
    def make_room(n, keep):
        nonlocal slots
        while len(st) > 8 - n:
            cand = [v for v in st if v not in keep]
            v = max(cand, key=lambda v: (next_use(v, cur) or 10**9) + (0.5 if v in mem else 0))
            if v in mem: pop_at(st.index(v))
            else:
                mem[v] = f'{16*slots}(%[sp])'; slots += 1
                top(v); out.append(f'fstpt {mem[v]}'); st.pop(0); stats['fstpt'] += 1
    def load(v, keep):
        make_room(1, keep)
        out.append(f'fldt {mem[v]}'); st.insert(0, v); stats['fldt'] += 1
    def dies(v, n): return next_use(v, n) is None
    names = {'add': 'fadd', 'sub': 'fsub', 'mul': 'fmul', 'div': 'fdiv'}
    for cur, (d, k, a, b) in enumerate(order):
        if k == 'abs':
            if dies(a, cur): top(a); out.append('fabs'); st[0] = d
            else: make_room(1, {a}); out.append(f'fld %st({st.index(a)})'); st.insert(0, a); out.append('fabs'); st[0] = d
            continue
        bs = isinstance(b, tuple)
        for v in ([a] if bs else [a, b]):
            if v not in st: load(v, {a} if bs else {a, b})
        m = names[k]
        if bs:
            cst = CONST[b[1]]
            if dies(a, cur): top(a)
            else: make_room(1, {a}); out.append(f'fld %st({st.index(a)})'); st.insert(0, a)
            out.append(f'{m}s {cst}'); st[0] = d
            continue
        if a == b:
            if dies(a, cur): top(a); out.append(f'{m} %st(0), %st'); st[0] = d
            else: make_room(1, {a}); out.append(f'fld %st({st.index(a)})'); st.insert(0, a); out.append(f'{m} %st(0), %st'); st[0] = d
            continue
        da, db = dies(a, cur), dies(b, cur)
        comm = k in ('add', 'mul')
        if da and db:
            # result replaces one operand, the other is popped
            if comm:
                top(a); i = st.index(b); out.append(f'{m}p %st, %st({i})'); st[i] = d; st.pop(0)
            else:
                top(b); i = st.index(a); out.append(f'{m}rp %st, %st({i})'); st[i] = d; st.pop(0)   # st(i) = a - b
        elif da:
            top(a); out.append(f'{m} %st({st.index(b)}), %st'); st[0] = d
        elif db:
            top(b); out.append(f'{m}{"" if comm else "r"} %st({st.index(a)}), %st'); st[0] = d
        else:
            make_room(1, {a, b}); out.append(f'fld %st({st.index(a)})'); st.insert(0, a)
            out.append(f'{m} %st({st.index(b)}), %st'); st[0] = d
        # pop values that died without being operands of a popping form (none expected)
    # arrange the outputs: st(0)=tol ... in OUTPUTS reversed order
    for v in list(st):
        if v not in OUTPUTS: pop_at(st.index(v))
    for v in OUTPUTS:
        if v not in st: load(v, set(OUTPUTS))
    # order: OUTPUTS[-1] at st(0), OUTPUTS[0] deepest
    want = list(reversed(OUTPUTS))
    for pos in range(len(want) - 1, -1, -1):
        # bring want[pos] to position pos via top-swaps
        v = want[pos]
        if st.index(v) != pos:
            top(v)
            if pos: out.append(f'fxch %st({pos})'); st[0], st[pos] = st[pos], st[0]
    assert st == want, (st, want)
    return out, stats, slots


TEMPLATE = r'''#include "X87Pass.h"

#include <cstddef>

#if QUORVANE_HAVE_X87_PASS

QUORVANE_EXTENDED_NAMESPACE_BEGIN

// The pass as x87 code of our own: the compilers keep few extended reals on the unit's stack
// and spill most of the pass to memory, and 80-bit loads and stores are slow. The operations
// are those of ReferencePass, each rounded once under the control word InitFloatingPoint sets;
// only independent operations are reordered. The right-hand sides at the start of the pass are
// computed once for the full step and the second half step (the position is not an argument of
// the equations), as the compilers do with the reference pass. Values that wait long between
// their uses go to the spill area. Written by X87PassGen.py, which allocates the
// unit's stack and evicts the value needed farthest ahead.
//
// Constants are single-precision floats, exactly representable: 0.5 (halving, as a product),
// 4, 6 and 7 (the divisions by 6 and 7 stay divisions), 2; the largest finite extended real
// for the tests of finiteness.
namespace {
struct alignas(16) PassConstants {
    float Half, Four, Six, Seven, Two, Unused[3];
    long double Largest;
};
constexpr PassConstants Constants = {0.5f, 4.0f, 6.0f, 7.0f, 2.0f, {0, 0, 0},
                                     __LDBL_MAX__};
static_assert(offsetof(PassConstants, Largest) == 32);
}  // namespace

PassOutcome X87Pass(SystemState& State, Extended& X, Extended& H, const PassBounds& B)
{
    long double spill[@SLOTS@];
    int outcome;
    asm volatile(
@ASM@
        : "=&a"(outcome)
        : [st] "r"(&State), [x] "r"(&X), [h] "r"(&H), [b] "r"(&B), [k] "r"(&Constants),
          [sp] "r"(spill)
        : "rcx", "rdx", "cc", "memory", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)",
          "st(6)", "st(7)");
    return PassOutcome(outcome);
}

QUORVANE_EXTENDED_NAMESPACE_END

#endif
'''
order = list(ops)
body, stats, slots = emit(order)
sys.stderr.write(f'body: {len(body)} instructions, {stats}, {slots} spill slots\n')
TAIL = r'''
// st: tol ew ez ey Trw Trz Try. A difference or the tolerance that is not finite is a fault.
fldt 32(%[k])
fucomi %st(4), %st
jb 8f
fucomi %st(3), %st
jb 8f
fucomi %st(2), %st
jb 8f
fucomi %st(1), %st
jb 8f
fchs
fucomi %st(1), %st
ja 8f
fstp %st(0)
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
fstp %st(0)
fstp %st(0)
fstp %st(0)
fstp %st(0)
fldt 0(%[h])
fmuls 0(%[k])
test %%al, %%al
jnz 2f
fldt 16(%[b])
fcomip %st(1), %st
jae 2f
fstpt 0(%[h])
fstp %st(0)
fstp %st(0)
fstp %st(0)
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
fstp %st(0)
jmp 5f
4:
fsub %st(1), %st
fstp %st(2)
5:
fld %st(0)
fabs
fldt 32(%[k])
fucomip %st(1), %st
fstp %st(0)
jb 6f
fld %st(1)
fabs
fldt 32(%[k])
fucomip %st(1), %st
fstp %st(0)
jb 6f
fstpt 0(%[x])
fstpt 0(%[h])
mov $1, %%eax
jmp 9f
6:
fstp %st(0)
fstp %st(0)
mov $2, %%eax
jmp 9f
8:
fstp %st(0)
fstp %st(0)
fstp %st(0)
fstp %st(0)
fstp %st(0)
fstp %st(0)
fstp %st(0)
fstp %st(0)
mov $2, %%eax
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
lines = [q(l) for l in body] + [q(l) for l in TAIL.splitlines()]
asm = '\n'.join(l for l in lines if l)
print(TEMPLATE.replace('@ASM@', asm).replace('@SLOTS@', str(max(slots,1))))
