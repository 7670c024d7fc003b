#!/usr/bin/env python3
"""The sender's waits in a packet capture of quiz downloads over loopback.

    tcpdump -tt -n -r <capture> | bench/capture_waits.py [<bytes>]

For every TCP connection over which one side sent more than a megabyte (or exactly <bytes>, to
pick the downloads of one quiz out of other loopback traffic): the bytes, the time from that
side's first data segment to its last, and every pause of 30 ms or more between two of its data
segments, marked when the other side's bare acknowledgement came within the millisecond before
the later segment (the sender held its bytes until then: Nagle's rule meeting a delayed
acknowledgement). The last line counts the connections and those that paused.
"""
import collections
import re
import sys

SEGMENT = re.compile(r"^(\d+\.\d+) IP (\S+)\.(\d+) > (\S+)\.(\d+): Flags \[[^\]]*\].*?length (\d+)")


def main():
    wanted = int(sys.argv[1]) if len(sys.argv) > 1 else None
    connections = collections.defaultdict(list)
    for line in sys.stdin:
        match = SEGMENT.match(line)
        if not match:
            continue
        time, source, source_port, target, target_port, length = match.groups()
        source = (source, int(source_port))
        key = tuple(sorted([source, (target, int(target_port))]))
        connections[key].append((float(time), source, int(length)))
    counted = paused = 0
    for segments in sorted(connections.values(), key=lambda s: s[0][0]):
        sent = collections.Counter()
        for _, source, length in segments:
            sent[source] += length
        sender, total = sent.most_common(1)[0]
        if (wanted is not None and total != wanted) or (wanted is None and total <= 1_000_000):
            continue
        data = [(time, length) for time, source, length in segments if source == sender and length > 0]
        waits = []
        for (before, _), (after, length) in zip(data, data[1:]):
            if after - before < 0.030:
                continue
            acknowledged = any(
                source != sender and size == 0 and after - 0.001 <= time <= after for time, source, size in segments
            )
            waits.append(f"{(after - before) * 1000:.1f} ms before {length} bytes"
                         + (" after an acknowledgement" if acknowledged else ""))
        counted += 1
        paused += bool(waits)
        print(f"{total} bytes in {(data[-1][0] - data[0][0]) * 1000:.1f} ms: " + ("; ".join(waits) or "no pause"))
    print(f"{counted} connections, {paused} with a pause")


if __name__ == "__main__":
    main()
