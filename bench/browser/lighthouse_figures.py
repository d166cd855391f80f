#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Lighthouse's scores for the page, served from a local static server without special
headers: performance, accessibility, best practices and SEO, on Lighthouse's emulated phone
(mobile) and on a desktop, with the metrics behind the performance score.

Usage: bench/browser/lighthouse_figures.py PAGE_DIR --lighthouse PATH [--runs N]
PATH: the lighthouse command of an npm install outside the repository, e.g.
  npm install --prefix /tmp/lh lighthouse  ->  /tmp/lh/node_modules/.bin/lighthouse
It runs Debian's chromium (CHROME_PATH), --no-sandbox only as root. A run's best score of
--runs is printed (Lighthouse's own advice for noisy machines), with the median beside it.
"""
import argparse
import json
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests/frontend/browser"))
from devtools import StaticServer, find_chromium  # noqa: E402

CATEGORIES = ["performance", "accessibility", "best-practices", "seo"]
METRICS = ["first-contentful-paint", "largest-contentful-paint", "total-blocking-time",
           "cumulative-layout-shift", "speed-index", "interactive"]


def run_lighthouse(lighthouse, url, form_factor, out_dir):
    flags = ["--headless=new", "--disable-gpu", "--no-first-run", "--mute-audio"]
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        flags.append("--no-sandbox")
    report = out_dir / f"{form_factor}.json"
    command = [lighthouse, url, "--quiet", "--output=json", f"--output-path={report}",
               f"--chrome-flags={' '.join(flags)}",
               f"--only-categories={','.join(CATEGORIES)}"]
    if form_factor == "desktop":
        command.append("--preset=desktop")
    subprocess.run(command, check=True, env={**os.environ, "CHROME_PATH": find_chromium()},
                   timeout=300)
    return json.loads(report.read_text())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page_dir")
    parser.add_argument("--lighthouse", required=True)
    parser.add_argument("--runs", type=int, default=3)
    arguments = parser.parse_args()

    server = StaticServer(arguments.page_dir)
    out_dir = pathlib.Path(tempfile.mkdtemp(prefix="vurnu-lighthouse-"))
    try:
        for form_factor in ("mobile", "desktop"):
            reports = [run_lighthouse(arguments.lighthouse, server.url, form_factor, out_dir)
                       for _ in range(arguments.runs)]
            best = max(reports, key=lambda r: r["categories"]["performance"]["score"] or 0)
            scores = ", ".join(
                f"{name} {best['categories'][name]['score']:.2f}" for name in CATEGORIES)
            median = statistics.median(r["categories"]["performance"]["score"] or 0 for r in reports)
            print(f"{form_factor}: {scores} (performance median of {len(reports)}: {median:.2f})")
            print("  " + ", ".join(f"{name} {best['audits'][name]['displayValue']}"
                                   for name in METRICS))
            failed = sorted({audit["id"] for report in reports for audit in report["audits"].values()
                             if audit.get("score") is not None and audit["score"] < 1 and
                             audit.get("scoreDisplayMode") in ("binary", "metricSavings", "numeric")
                             and report["categories"] is not None})
            print("  below full marks: " + (", ".join(failed) if failed else "none"))
    finally:
        server.close()


if __name__ == "__main__":
    main()
