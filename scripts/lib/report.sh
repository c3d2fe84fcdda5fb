# What a script tells as it goes, set up by naming the script first:
#   report_name=check-package; source scripts/lib/report.sh
# `say` a line of progress, `step` a heading, `fail` the reason it stops (on stderr, exit 1). Each
# names the script and, while $report_case is set, the case at hand ("2027-05-31: ..."); with
# $report_started set to a $SECONDS reading, a heading also tells the seconds since.
say() { echo "$report_name: ${report_case:+$report_case: }$*"; }
step() { echo "=== $report_name: $*${report_started:+ ($((SECONDS - report_started)) s so far)} ==="; }
fail() {
  echo "$report_name: FAIL: ${report_case:+$report_case: }$*" >&2
  exit 1
}
