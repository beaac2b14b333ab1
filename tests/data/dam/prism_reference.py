#!/usr/bin/env python3
"""Independent level-pool routing of PRISM.QLC, written for the test fixture.

The reservoir is prismatic (50 acres at every elevation, zero storage at
100 ft), so storage is S(E) = 50 (E - 100) acre-ft. The only outlet is the
rated auxiliary spillway (crest 110 ft), interpolated linearly in its rating
table. Each step solves the storage equation

    S(E2) - S(E1) = dt * 0.08264 * ((I1 + I2)/2 - (O1 + O(E2))/2)

to 1e-10 ft by bisection (0.08264 taken as its single-precision value, as
the engine does), then applies the level-pool outflow limit: a rising pool
whose outflow would exceed the larger inflow is held at the elevation where
the outflow equals that inflow. Steps follow the 0.5-h inflow record and go
on at 0.5 h with zero inflow after it. Writes time, elevation and outflow
per step (prism_reference.txt) for 31 steps (0 to 15 h).
"""
import struct

F = struct.unpack('f', struct.pack('f', 0.08264))[0]
RATING = [(110, 0), (111, 100), (112, 300), (113, 600), (114, 1000), (116, 2000), (119, 4000)]
INFLOW = [0, 100, 300, 600, 900, 1200, 1500, 1300, 1100, 900, 700, 500, 350, 200, 100, 50, 20, 10, 5, 0]


def outflow(e):
    if e <= RATING[0][0]:
        return 0.0
    for (e0, q0), (e1, q1) in zip(RATING, RATING[1:]):
        if e <= e1:
            return q0 + (q1 - q0) * (e - e0) / (e1 - e0)
    (e0, q0), (e1, q1) = RATING[-2], RATING[-1]
    return q1 + (q1 - q0) * (e - e1) / (e1 - e0)


def storage(e):
    return 50.0 * (e - 100.0)


def solve(lo, hi, g):
    for _ in range(200):
        mid = (lo + hi) / 2
        if g(mid) > 0:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


rows = []
e1, t1 = 110.0, 0.0
o1 = outflow(e1)
rows.append((t1, e1, o1))
for k in range(1, 31):
    i1 = INFLOW[k - 1] if k - 1 < len(INFLOW) else 0.0
    i2 = INFLOW[k] if k < len(INFLOW) else 0.0
    dt = 0.5
    g = lambda e: dt * F * ((i1 + i2) / 2 - (o1 + outflow(e)) / 2) - (storage(e) - storage(e1))
    e2 = solve(100.0, 130.0, g)
    o2 = outflow(e2)
    if e2 > e1 and o2 > max(i1, i2):
        o2 = max(i1, i2)
        e2 = solve(e1, e2, lambda e: o2 - outflow(e))
    t1 += dt
    rows.append((t1, e2, o2))
    e1, o1 = e2, o2

with open('prism_reference.txt', 'w') as out:
    out.write('# time(h) elevation(ft) outflow(cfs), from prism_reference.py\n')
    for t, e, q in rows:
        out.write('%.2f %.4f %.3f\n' % (t, e, q))
