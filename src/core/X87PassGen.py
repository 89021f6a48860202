#!/usr/bin/env python3
"""Writes src/core/X87Pass.cpp: the numeric part of one integrator pass as x87 stack code.

Usage: python3 src/core/X87PassGen.py > src/core/X87Pass.cpp
(scripts/check-format.sh checks that the checked-in file is what this writes.)

Values are SSA names. Inputs live in memory (the state, the bounds, the step); constants are
exact single-precision floats.

How the order is chosen: it is the order in which build() writes the operations, and nothing
reorders them afterwards. build() follows ReferencePass: the right-hand sides at the pass's state
once, times h for the full step's first stage (which halved is the first half step's) and times
h/2 for the second half step's; then the full step and the first half step, each one's stages in
turn; then the second half step, whose later stages and rise are the first half step's when the
two first stages are the same to the bit (T_q tests that). Within the right-hand sides the two
that share the factor w - 1/2 come before the third, an order that needs two registers besides
the arguments. Over that fixed order only the unit's stack is allocated: when it is full, the
value needed farthest ahead leaves it, a value with a copy in memory before one without, and the
split steps sooner still, as they reload cheaply from memory (EVICTION).
"""

ops = []      # (dst, kind, a, b)   kind in add sub mul div abs ; b may be ('c', name)
def op(dst, kind, a, b=None): ops.append((dst, kind, a, b)); return dst
C = lambda n: ('c', n)
S = lambda c: 's' + c.upper()
defined = lambda name: name in [o[0] for o in ops]

def rhs(a, k, hx, t):
    """The right-hand sides at the state a, times the step hx, into k."""
    y, z, w = ('sY', 'sZ', 'sW') if a == 's' else (a+'y', a+'z', a+'w')
    op(t+'p', 'sub', w, C('half'))
    op(t+'qy', 'mul', t+'p', y); op(t+'fy', 'sub', t+'qy', z)
    op(t+'qz', 'mul', t+'p', z); op(t+'fz', 'add', t+'qz', y)
    op(t+'ya', 'mul', y, y); op(t+'zb', 'mul', z, z); op(t+'c0', 'add', t+'ya', t+'zb')
    op(t+'wd', 'mul', w, w); op(t+'e0', 'add', t+'c0', t+'wd'); op(t+'fw', 'sub', w, t+'e0')
    for c in 'wyz': op(k+c, 'mul', t+'f'+c, hx)

def kutta(X, k1, hx, base):
    """Step X from the state s with the step hx and first stage k1; its rise goes onto base."""
    for c in 'yzw':
        if not defined(X+'_m'+c): op(X+'_m'+c, 'mul', k1+c, C('half'))
        op(X+'_a'+c, 'add', X+'_m'+c, S(c))
    rhs(X+'_a', X+'_k2', hx, X+'_f2')
    for c in 'yzw':
        op(X+'_bk'+c, 'sub', S(c), k1+c)
        op(X+'_2k'+c, 'add', X+'_k2'+c, X+'_k2'+c)
        op(X+'_d'+c, 'add', X+'_bk'+c, X+'_2k'+c)
        op(X+'_4k'+c, 'mul', X+'_k2'+c, C('four'))
        op(X+'_g'+c, 'add', X+'_4k'+c, k1+c)
    rhs(X+'_d', X+'_k3', hx, X+'_f3')
    for c in 'yzw':
        op(X+'_g2'+c, 'add', X+'_g'+c, X+'_k3'+c)
        op(X+'_g3'+c, 'div', X+'_g2'+c, C('six'))
        op(X+'_r'+c, 'add', X+'_g3'+c, base(c))

def build():
    """The pass's operations in the order of the code: the full step F (h), the first half step
    H and the second half step T (hh = h/2), then the tolerance and the differences."""
    rhs('s', 'F_k1', 'h', '')
    for c in 'wyz': op('T_k1'+c, 'mul', 'f'+c, 'hh')
    kutta('F', 'F_k1', 'h', S)
    # The first half step's first stage is the full step's halved.
    kutta('H', 'F_m', 'hh', S)
    # The second half step's first stage (h/2 times the right-hand sides) is the first half
    # step's (their product with h, halved) unless a product is denormal or infinite: then its
    # later stages from the same s are the first's too, and its rise. T_q, the sum of the
    # differences' magnitudes, is zero exactly when the two are the same; the tail hands any
    # other pass to the C++ pass.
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

build()
INPUTS = {'sY': '0(%[st])', 'sZ': '16(%[st])', 'sW': '32(%[st])', 'Eps': '32(%[b])'}
# The steps, each used about a dozen times, are kept as the exact sum of two doubles, hi + lo:
# loading hi and adding lo gives the value back exactly and is cheaper than an 80-bit load
# (PROLOGUE). For the state, used as often, 80-bit loads came out faster.
SPLIT = {'h': 0, 'hh': 16}
SPILL_BASE = 32
CONST = {'half': '0(%[k])', 'four': '4(%[k])', 'six': '8(%[k])'}
OUTPUTS = ['T_ry', 'T_rz', 'T_rw', 'ey', 'ez', 'ew', 'tol', 'T_q']
# (left on the stack, st(0) = last)
# The value evicted from a full stack is the one whose next use is farthest ahead, counted in
# operations with these added, so that they leave sooner: a split step, reloaded from its two
# doubles without a store, and any value with a copy in memory, dropped without a store.
EVICTION = {'split': 20, 'clean': 0.5}


def emit(order):
    """Allocates the unit's stack over the fixed order (EVICTION). Returns the code and the
    number of spill slots."""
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
    out = []
    cur = 0
    def top(v):
        i = st.index(v)
        if i: out.append(f'fxch %st({i})'); st[0], st[i] = st[i], st[0]
    def pop_at(i):
        # ffreep pops at half the cost of fstp on this unit.
        if i == 0: out.append('ffreep %st(0)'); st.pop(0)
        else: out.append(f'fstp %st({i})'); st[i] = st[0]; st.pop(0)
    def make_room(n, keep):
        nonlocal slots
        while len(st) > 8 - n:
            cand = [v for v in st if v not in keep]
            def key(v):
                nu = next_use(v, cur) or 10**9
                return nu + (EVICTION['split'] if v in SPLIT else EVICTION['clean'] if v in mem else 0)
            v = max(cand, key=key)
            if v in mem: pop_at(st.index(v))
            else:
                mem[v] = f'{SPILL_BASE + 16*slots}(%[sp])'; slots += 1
                top(v); out.append(f'fstpt {mem[v]}'); st.pop(0)
    def load(v, keep):
        make_room(1, keep)
        if v in SPLIT:
            o = SPLIT[v]
            out.append(f'fldl {o}(%[sp])')
            out.append(f'faddl {o + 8}(%[sp])'); st.insert(0, v); return
        out.append(f'fldt {mem[v]}'); st.insert(0, v)
    def dies(v, n): return next_use(v, n) is None
    def copy(v, keep):
        make_room(1, keep); out.append(f'fld %st({st.index(v)})'); st.insert(0, v)
    names = {'add': 'fadd', 'sub': 'fsub', 'mul': 'fmul', 'div': 'fdiv'}
    for cur, (d, k, a, b) in enumerate(order):
        srcs = [v for v in dict.fromkeys((a, b)) if isinstance(v, str)]
        if k == 'abs':
            if a not in st: load(a, {a})
            if not dies(a, cur): copy(a, {a})
            top(a); out.append('fabs'); st[0] = d
            continue
        bs = isinstance(b, tuple)
        for v in srcs:
            if v not in st: load(v, set(srcs))
        m = names[k]
        if bs:
            cst = CONST[b[1]]
            if dies(a, cur): top(a)
            else: copy(a, {a})
            out.append(f'{m}s {cst}'); st[0] = d
            continue
        if a == b:
            if dies(a, cur): top(a)
            else: copy(a, {a})
            out.append(f'{m} %st(0), %st'); st[0] = d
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
            copy(a, {a, b})
            out.append(f'{m} %st({st.index(b)}), %st'); st[0] = d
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
            if pos: out.append(f'fxch %st({pos})'); st[0], st[pos] = st[pos], st[0]
    assert st == want, (st, want)
    return out, slots


TEMPLATE = r'''#include "X87Pass.h"

#include <cstddef>
#include <cstdint>

#include "X87Code.h"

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
        RestoreX87Status(status);
        return ReferencePass(State, X, H, B);
    }
    return PassOutcome(outcome);
}

QUORVANE_EXTENDED_NAMESPACE_END

#endif
'''
body, slots = emit(ops)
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
TAIL = TAIL.replace('@HANDED_ON@', '1:\nmov $4, %%eax\njmp 10f\n')
lines = ([q(l) for l in PROLOGUE + body] + [q(l) for l in REUSE_TEST.splitlines()]
         + [q(l) for l in TAIL.splitlines()])
asm = '\n'.join(l for l in lines if l)
print(TEMPLATE.replace('@ASM@', asm).replace('@SLOTS@', str(SPILL_BASE // 16 + slots)), end='')
