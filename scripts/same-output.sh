#!/usr/bin/env bash
# Shows that two builds behave the same, for a change that must not change behaviour:
#   scripts/same-output.sh BEFORE_BUILD BEFORE_SOURCE AFTER_BUILD AFTER_SOURCE
# e.g. a worktree of the last commit before the change, built as scripts/build.sh builds:
#   git worktree add --detach ../base HEAD~3 && (cd ../base && scripts/build.sh)
#   scripts/same-output.sh ../base/build ../base build .
# Both companions run over the same inputs (the fixtures, the fuzz corpora, variants generated
# with fixed seeds in every size 2..20, reports and lists made from their keys) with every output
# form and option, under C.UTF-8 and under a Russian locale made here; stdout, stderr, exit status
# and every file written are compared byte for byte. The render tools draw the windows and the
# printed page for both builds, and every picture is compared with `compare -metric AE` (0 or a
# difference); the main window's menus and toolbar are read through the accessibility bus
# (lib/window_tree.py); the built manual pages and manual are compared too. One line per
# difference, then the counts; exit 1 on any difference. The work folder (SAME_OUTPUT_WORK, or a
# temporary one) is kept when something differs, to look into.
set -uo pipefail

if [ $# -ne 4 ]; then
  sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
abs() { (cd "$1" && pwd); }
before_build=$(abs "$1") && before_src=$(abs "$2") && after_build=$(abs "$3") &&
  after_src=$(abs "$4") || exit 2
for build in "$before_build" "$after_build"; do
  [ -x "$build/cli/ocenium-cli" ] || { echo "no $build/cli/ocenium-cli: build it first" >&2; exit 2; }
done
command -v compare >/dev/null || { echo "same-output: ImageMagick's compare is needed" >&2; exit 2; }

work=${SAME_OUTPUT_WORK:-$(mktemp -d "${TMPDIR:-/tmp}/same-output.XXXXXX")}
rm -rf "$work/in" "$work/before" "$work/after" "$work/side" "$work/cases" "$work/locale"
mkdir -p "$work/in" "$work/cases" "$work/locale"
# Numbers in the outputs follow the locale: fixed locales for both, whatever the caller's.
export LC_ALL=C.UTF-8 LANG=C.UTF-8 TZ=UTC
unset LANGUAGE
differences=0
here=$(cd "$(dirname "$0")" && pwd)
# A Russian locale of our own (LOCPATH), whatever the machine has: numbers with a comma.
russian=""
if command -v localedef >/dev/null &&
  localedef --no-archive -i ru_RU -f UTF-8 "$work/locale/ru_RU.UTF-8" >/dev/null 2>&1; then
  russian=$work/locale
fi
differ() {
  echo "DIFF $*"
  differences=$((differences + 1))
}

# ---- The inputs, from the before tree, the same bytes for both builds. ----
in=$work/in
cli_before=$before_build/cli/ocenium-cli
(cd "$before_src" && find tests -path '*fixtures*' -type f -print0 | sort -z |
  xargs -0 cp --parents -t "$in")
cp -r "$before_src/fuzz/corpus" "$in/corpus"
mapfile -t estimates < <(cd "$in" && find tests corpus/rtf_reader_fuzz -type f | sort)
# The inputs are fixed: a fixture the after tree changed or dropped (by content, wherever it
# moved) is a difference too.
hashes() { (cd "$1" && find tests -path '*fixtures*' -type f -exec sha256sum {} + | cut -c 1-64 | sort); }
while IFS= read -r hash; do
  differ "fixture $(cd "$before_src" && find tests -path '*fixtures*' -type f -exec sha256sum {} + |
    grep -m 1 "^$hash" | cut -c 67-): not in $after_src, changed or gone"
done < <(comm -23 <(hashes "$before_src") <(hashes "$after_src"))

# Weights for m criteria that sum to exactly 1, all different: 0,001 … 0,00(m-1), the rest.
weights() {
  local m=$1 sep=$2 i sum=0 list=""
  for ((i = 1; i < m; i++)); do
    list+=$(printf '0%s%03d;' "$sep" "$i")
    sum=$((sum + i))
  done
  printf '%s0%s%03d' "$list" "$sep" $((1000 - sum))
}

# Variants in every size: square, tall (2 criteria) and wide (3 alternatives), for n = 2..20;
# the generator wants at least 3 alternatives.
shapes=()
for n in $(seq 2 20); do
  a=$((n < 3 ? 3 : n))
  shapes+=("sq$n $a $n" "tall$n $a 2" "wide$n 3 $n")
done
for shape in "${shapes[@]}"; do
  read -r name a c <<<"$shape"
  "$cli_before" --decimal-separator , --generate 2 --alternatives "$a" --criteria "$c" \
    --seed "$((a * 100 + c))" --weights "$(weights "$c" ,)" --hurwitz 0,5 \
    --out "$in/gen/$name" >/dev/null || { echo "same-output: cannot generate $name" >&2; exit 2; }
done
# Reports made from the keys: right, one score wrong, lines missing, and in RTF.
mkdir -p "$in/reports"
for shape in "${shapes[@]}"; do
  read -r name _ <<<"$shape"
  key=$in/gen/$name/answers.txt
  sed -n '2,/^$/p' "$key" | sed '/^$/d' >"$in/reports/$name-right.txt"
  sed '0,/([0-9]/s/(\([0-9]\)/(9\1/' "$in/reports/$name-right.txt" >"$in/reports/$name-wrong.txt"
  head -n 2 "$in/reports/$name-right.txt" >"$in/reports/$name-short.txt"
  {
    printf '{\\rtf1\\ansi\\deff0 Отчет\\par '
    sed 's/$/\\par /' "$in/reports/$name-right.txt" | tr -d '\n'
    printf '}'
  } >"$in/reports/$name-right.rtf"
  # A list of pairs for --check-list, beside the variants (their course.json applies).
  printf '../../reports/%s-right.txt\tvariant-01.ocm\n../../reports/%s-wrong.txt\tvariant-02.ocm\n# x\n\n' \
    "$name" "$name" >"$in/gen/$name/pairs.txt"
done
printf 'Иванов Иван\n# пропуск\n\nПетров Петр\n' >"$in/class.txt"
printf '\xef\xbb\xbfА\r\nБ\r\nВ\r\n' >"$in/class_bom.txt"
printf '%s\n' "a b c" "Студент 1" "Студент 2" "Студент 3" >"$in/class_long.txt"

# ---- The invocations: one shell fragment a line, run in a folder where in/ holds the inputs. ----
cases=$work/cases/list
{
  for f in "${estimates[@]}"; do
    echo "in/$f"
    echo "--json in/$f"
    echo "--csv in/$f"
    echo "--explain in/$f"
    echo "--compare in/$f"
    echo "--decimal-separator , --explain --compare --weights '$(weights 2 ,)' --hurwitz 0,5 in/$f"
    echo "--check in/reports/sq5-right.txt in/$f"
  done
  echo "${estimates[*]/#/in/}"
  echo "--json ${estimates[*]/#/in/}"
  echo "--csv ${estimates[*]/#/in/}"
  echo "--compare --explain ${estimates[*]/#/in/}"
  methods="lex pareto generalized weighted-sum weighted-product gambler cautious hurwitz"
  for shape in "${shapes[@]}"; do
    read -r name a c <<<"$shape"
    for v in 01 02; do
      f=in/gen/$name/variant-$v.ocm
      wc=$(weights "$c" ,)
      wp=$(weights "$c" .)
      echo "$f"
      echo "--decimal-separator , --weights '$wc' --hurwitz 0,5 $f"
      echo "--decimal-separator . --weights '$wp' --hurwitz 0.5 $f"
      echo "--json --weights '$wp' --hurwitz 0.25 $f"
      echo "--csv --weights '$wp' --hurwitz 1 $f"
      echo "--explain --weights '$wp' --hurwitz 0 $f"
      echo "--json --explain --compare --stability --weights '$wp' --hurwitz 0.5 $f"
      echo "--decimal-separator , --stability --weights '$wc' $f"
      echo "--decimal-separator , --compare --weights '$wc' --hurwitz 0,75 $f"
      for m in $methods; do
        echo "--method $m --weights '$wp' --hurwitz 0.5 $f"
        echo "--json --explain --method $m --weights '$wp' --hurwitz 0.5 $f"
        echo "--csv --method $m --weights '$wp' --hurwitz 0.5 $f"
      done
      echo "--methods hurwitz,lex,pareto --hurwitz 0.5 $f"
      echo "--weights '$(weights $((c + 1)) .)' $f"
      echo "--decimal-separator , --weights '$wp' $f"
      echo "- < $f"
    done
    g=in/gen/$name
    for report in right wrong short; do
      echo "--check --weights '$wp' --hurwitz 0.5 in/reports/$name-$report.txt $g/variant-01.ocm"
      echo "--check --json --weights '$wp' --hurwitz 0.5 in/reports/$name-$report.txt $g/variant-01.ocm"
      echo "--check in/reports/$name-$report.txt $g/variant-01.ocm"
    done
    echo "--check --methods lex,pareto in/reports/$name-short.txt $g/variant-01.ocm"
    echo "--check --weights '$wp' --hurwitz 0.5 in/reports/$name-right.rtf $g/variant-01.ocm in/reports/$name-wrong.txt $g/variant-02.ocm"
    echo "--check-list $g/pairs.txt"
    echo "--check-list --json $g/pairs.txt"
    echo "--check-list --csv $g/pairs.txt"
    echo "--check-list --methods lex $g/pairs.txt"
    echo "--check-list --hurwitz 0.1 $g/pairs.txt"
    echo "--csv --weights '$wp' --hurwitz 0.5 $g/variant-01.ocm $g/variant-02.ocm"
    # --generate itself, into folders compared file by file afterwards.
    echo "--generate 3 --alternatives $a --criteria $c --seed $c --out out/$name"
    echo "--decimal-separator , --generate 2 --alternatives $a --criteria $c --seed 7 --weights '$wc' --hurwitz 0,5 --class in/class.txt --links https://kafedra.example/o/ --out out/$name-class"
    echo "--generate 2 --alternatives $a --criteria $c --seed 8 --out out/$name"
    echo "--generate 2 --alternatives $a --criteria $c --seed 8 --out out/$name --force"
  done
  for report in in/corpus/report_check_fuzz/*; do
    echo "--check $report in/tests/cli/fixtures/example.ocm"
    echo "--check --json --hurwitz 0.5 $report in/tests/cli/fixtures/example.ocm"
  done
  for list in in/corpus/check_list_fuzz/*; do
    echo "--check-list $list"
    echo "--check-list --json $list"
  done
  for class in in/corpus/class_csv_fuzz/* in/class_bom.txt in/class_long.txt; do
    echo "--generate 3 --seed 1 --class $class --out out/class-${class##*/}"
  done
  # The generator's own checks and ranges.
  echo "--generate 4 --alternatives 3-6 --criteria 2-5 --seed 99 --out out/ranges"
  echo "--generate 3 --criteria 2-6 --weights '0.25;0.75' --seed 3 --out out/narrowed"
  echo "--generate 3 --criteria 4 --weights '0.25;0.75' --out out/refused"
  echo "--generate 30 --alternatives 3 --criteria 2 --seed 5 --out out/many"
  echo "--generate 999 --alternatives 2 --out out/impossible"
  echo "--generate 0 --out out/zero"
  echo "--generate 1000 --out out/toomany"
  echo "--generate 2 --alternatives 21 --out out/wide"
  echo "--generate 2 --criteria 1 --out out/narrow"
  echo "--generate 2 --seed -1 --out out/seed"
  echo "--generate 2 --seed 18446744073709551616 --out out/seed"
  echo "--generate 2 --seed 18446744073709551615 --out out/maxseed"
  echo "--generate 2 --out ."
  echo "--generate 2 --out ''"
  echo "--generate 2 --seed 1 --out out/ranges"
  echo "--generate 2 --links ftp://x --out out/links"
  echo "--generate 2 --links 'https://x/#a' --out out/links"
  echo "--generate 2 --class in/missing.txt --out out/class-missing"
  echo "--generate 2 --class in/class_long.txt --seed 2 --out out/class-toolong"
  # Bad options, bad values and bad files.
  f=in/tests/cli/fixtures/example.ocm
  echo ""
  echo "--help"
  echo "-h"
  echo "--version"
  echo "--help | head -n 3"
  echo "--bogus $f"
  echo "-x $f"
  echo "--method"
  echo "--method nope $f"
  echo "--methods lex,,pareto $f"
  echo "--method lex --method lex $f"
  echo "--weights $f"
  echo "--weights '0.5;0.6' $f"
  echo "--weights '0,5;0,5' $f"
  echo "--weights '0.5;0.5;0' $f"
  echo "--weights '-0.5;1.5' $f"
  echo "--weights 'x;y' $f"
  echo "--weights= $f"
  echo "--weights=0.5\\;0.5 $f"
  echo "--hurwitz 2 $f"
  echo "--hurwitz -0.1 $f"
  echo "--hurwitz 0,5 $f"
  echo "--hurwitz=0.5 --method hurwitz $f"
  echo "--hurwitz '' $f"
  echo "--decimal-separator ';' $f"
  echo "--decimal-separator $f"
  echo "--stability $f"
  echo "--stability --weights '0.5;0.5' --method lex $f"
  echo "--json --csv $f"
  echo "--check-list in/class.txt --json --csv"
  echo "--check $f"
  echo "--check in/reports/sq3-right.txt"
  echo "--check-list"
  echo "--check-list in/missing.txt"
  echo "--csv --explain $f"
  echo "--generate 2 --json --out out/x"
  echo "--alternatives 3 $f"
  echo "--force $f"
  echo "--links https://x/ $f"
  echo "-- $f"
  echo "-- -"
  echo "in/missing.ocm"
  echo "in/missing.ocm $f"
  echo "--json in/missing.ocm $f"
  echo "--csv in/missing.ocm $f"
  echo "in"
  echo "/dev/null"
  echo "- < /dev/null"
  echo "$f > /dev/full"
  echo "--json $f > /dev/full"
  echo "--generate 2 --seed 1 --out out/full > /dev/full"
  # The decimal sums and numbers the fuzzers start from, as coefficients.
  for value in in/corpus/decimal_sum_fuzz/*; do
    printf '%s\n' "--weights \"\$(tr -d '\\000\\n' < $value)\" $f"
  done
  for value in in/corpus/conversions_fuzz/*; do
    printf '%s\n' "--hurwitz \"\$(tr -d '\\000\\n' < $value)\" --method hurwitz $f"
  done
} >"$cases"

# The argument lists of the companion's fuzzer, each in a fresh copy of the folder it expects
# (the files its source names; '/' dropped from every argument, as the fuzzer does).
fuzz_folder() {
  local w=$1
  rm -rf "$w" && mkdir -p "$w"
  printf '3\n2\n1\n2\n3\n4\n5\n6\n' >"$w/t.ocm"
  printf '{\\rtf1 2\\par 3\\par 10\\par 20\\par 30\\par 30\\par 20\\par 10\\par}' >"$w/a"
  printf '2\n2\n5\n5\n5\n5\n' >"$w/d"
  printf '2\n2\nx\n5\n5\n5\n' >"$w/x"
  printf '20\n2\n' >"$w/big"
  printf 'Альт.1 -> Альт.3 -> Альт.2\nОбобщенный критерий: Альт.1(1) -> Альт.2(2)\n' >"$w/r"
  printf 'r\tt.ocm\nr a\n# r d\n' >"$w/l"
}

# ---- The windows' pictures: every tool that renders them, into a folder per build. ----
render() {
  local build=$1 out=$2 tool path choice
  mkdir -p "$out"
  for tool in ui_render_main ui_dialogs_render ui_grafunit_render chart_render \
    ui_chart_export_render; do
    path=$(find "$build" -name "$tool" -type f -perm -u+x -print -quit)
    if [ -z "$path" ]; then
      echo "no render tool $tool in $build" >"$out/missing-$tool.txt"
      continue
    fi
    mkdir -p "$out/$tool"
    (cd "$out/$tool" && QT_QPA_PLATFORM=offscreen "$path" . >../"$tool.log" 2>&1
    echo "exit $?" >>../"$tool.log")
  done
  # The printed charts page (stand-in charts) as PDF, compared as its pages' pixels: the file
  # itself carries the time it was made.
  path=$(find "$build" -name ui_print_charts_demo -type f -perm -u+x -print -quit)
  if [ -n "$path" ] && command -v pdftoppm >/dev/null; then
    mkdir -p "$out/print"
    for choice in 0 1 2; do
      QT_QPA_PLATFORM=offscreen "$path" --choice "$choice" --pdf "$out/print/page.pdf" \
        >"$out/print/page-$choice.log" 2>&1
      echo "exit $?" >>"$out/print/page-$choice.log"
      pdftoppm -r 100 -png "$out/print/page.pdf" "$out/print/page-$choice" 2>&1 |
        head -n 3 >>"$out/print/page-$choice.log"
      rm -f "$out/print/page.pdf"
    done
  fi
  path=$(find "$build" -name chart_sheet -type f -perm -u+x -print -quit)
  [ -n "$path" ] && (cd "$out" && QT_QPA_PLATFORM=offscreen "$path" chart-sheet.png >chart_sheet.log 2>&1
  echo "exit $?" >>chart_sheet.log)
}
# Every invocation once, in the folder of a locale's pass (C: a point; ru: a comma).
run_cases() {
  local pass=$1 root=$2 i=0 fragment
  mkdir -p "$root/run-$pass/out"
  ln -s "$in" "$root/run-$pass/in"
  while IFS= read -r fragment; do
    i=$((i + 1))
    (cd "$root/run-$pass" && eval "../bin/ocenium-cli $fragment" \
      >"$root/results/$pass-$i.out" 2>"$root/results/$pass-$i.err" </dev/null
    echo $? >"$root/results/$pass-$i.status")
  done <"$cases"
}

# Each build runs in the same folder, $work/side, moved aside afterwards: the messages name
# files by their absolute paths.
run_side() {
  local side=$1 build=$2 root=$work/side
  rm -rf "$root"
  mkdir -p "$root/results" "$root/bin"
  ln -s "$build/cli/ocenium-cli" "$root/bin/ocenium-cli"
  run_cases C "$root"
  # (The braces' 2>/dev/null: bash's own warning that it cannot take the locale; the programs,
  # which read LOCPATH, can. Their streams go to files.)
  [ -n "$russian" ] &&
    { LOCPATH=$russian LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 run_cases ru "$root"; } 2>/dev/null
  # The window program's own terminal answers.
  local option
  for option in --help -h --version --bogus; do
    QT_QPA_PLATFORM=offscreen timeout 20 "$build/app/ocenium" $option >"$root/results/ocenium$option.out" \
      2>"$root/results/ocenium$option.err" </dev/null
    echo $? >"$root/results/ocenium$option.status"
  done
  # The menus, toolbar and controls as the accessibility bus reads them, where it can.
  if [ -x /usr/bin/python3 ] && /usr/bin/python3 -c 'import pyatspi' 2>/dev/null &&
    command -v Xvfb >/dev/null; then
    LOCPATH=${russian:-${LOCPATH:-}} timeout 120 "$before_src/tests/ui/xsession.sh" --atspi -- \
      /usr/bin/python3 "$here/lib/window_tree.py" "$before_src/tests/ui" "$build/app/ocenium" \
      >"$root/results/window-tree.txt" 2>"$root/results/window-tree.err"
    echo $? >>"$root/results/window-tree.txt"
  fi
  local corpus
  for corpus in "$in"/corpus/cli_args_fuzz/*; do
    local name=${corpus##*/} args=()
    fuzz_folder "$root/fuzz/$name/w"
    mapfile -d '' -t args < <(tail -c +2 "$corpus" | tr -d '/')
    (cd "$root/fuzz/$name/w" && "$root/bin/ocenium-cli" "${args[@]}" \
      >"$root/results/fuzz-$name.out" 2>"$root/results/fuzz-$name.err" </dev/null
    echo $? >"$root/results/fuzz-$name.status")
  done
  render "$build" "$root/pictures/C"
  [ -n "$russian" ] &&
    { LOCPATH=$russian LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 render "$build" "$root/pictures/ru"; } \
      2>/dev/null
  mv "$root" "$work/$side"
}

save_dialog_mask="rectangle 100,10 545,36 rectangle 568,58 715,84"
masked=0
# Two folders the same, file by file (names, then bytes); PNGs by their pixels.
compare_trees() {
  local what=$1 a=$2 b=$3 file
  diff <(cd "$a" && find . -type f | sort) <(cd "$b" && find . -type f | sort) |
    sed -n 's/^< \(.*\)/only before: \1/p; s/^> \(.*\)/only after: \1/p' |
    while IFS= read -r line; do echo "DIFF $what: $line"; done >"$work/cases/only"
  differences=$((differences + $(wc -l <"$work/cases/only")))
  cat "$work/cases/only"
  while IFS= read -r file; do
    [ -f "$b/$file" ] || continue
    if [[ $file == *.png ]]; then
      pictures=$((pictures + 1))
      local ae left=$a/$file right=$b/$file
      if [[ $file == */chart-save-dialog.png ]]; then
        # The save dialog shows a fresh temporary folder and its file's time: both blanked.
        left=$work/cases/masked-before.png right=$work/cases/masked-after.png
        convert "$a/$file" -fill black -draw "$save_dialog_mask" "$left"
        convert "$b/$file" -fill black -draw "$save_dialog_mask" "$right"
        masked=$((masked + 1))
      fi
      ae=$(compare -metric AE "$left" "$right" null: 2>&1)
      [ "$ae" = 0 ] || differ "$what: $file: AE $ae"
    else
      files=$((files + 1))
      cmp -s "$a/$file" "$b/$file" || differ "$what: $file: $(cmp "$a/$file" "$b/$file" 2>&1 | head -n 1)"
    fi
  done < <(cd "$a" && find . -type f | sort)
}

run_side before "$before_build"
run_side after "$after_build"

invocations=0
files=0
pictures=0
i=0
for pass in C ${russian:+ru}; do
  i=0
  while IFS= read -r fragment; do
    i=$((i + 1))
    invocations=$((invocations + 1))
    for stream in out err status; do
      r=results/$pass-$i.$stream
      cmp -s "$work/before/$r" "$work/after/$r" ||
        differ "[$pass] ocenium-cli $fragment: $stream: $(diff "$work/before/$r" \
          "$work/after/$r" | grep -m 2 '^[<>]' | tr '\n' ' ' | cut -c 1-200)"
    done
  done <"$cases"
  compare_trees "files written [$pass]" "$work/before/run-$pass/out" "$work/after/run-$pass/out"
done
for corpus in "$in"/corpus/cli_args_fuzz/*; do
  name=${corpus##*/}
  invocations=$((invocations + 1))
  for stream in out err status; do
    cmp -s "$work/before/results/fuzz-$name.$stream" "$work/after/results/fuzz-$name.$stream" ||
      differ "fuzz arguments $name: $stream"
  done
done
for option in --help -h --version --bogus; do
  invocations=$((invocations + 1))
  for stream in out err status; do
    cmp -s "$work/before/results/ocenium$option.$stream" "$work/after/results/ocenium$option.$stream" ||
      differ "ocenium $option: $stream"
  done
done
tree_lines=0
[ -f "$work/before/results/window-tree.txt" ] ||
  tree_note=" (not read: no /usr/bin/python3 with pyatspi or no Xvfb)"
if [ -f "$work/before/results/window-tree.txt" ]; then
  tree_lines=$(wc -l <"$work/before/results/window-tree.txt")
  [ "$tree_lines" -gt 10 ] || differ "window tree: not read ($(tail -n 1 "$work/before/results/window-tree.err"))"
  cmp -s "$work/before/results/window-tree.txt" "$work/after/results/window-tree.txt" ||
    differ "window tree: $(diff "$work/before/results/window-tree.txt" \
      "$work/after/results/window-tree.txt" | grep -m 2 '^[<>]' | tr '\n' ' ' | cut -c 1-200)"
fi
compare_trees "fuzz folders" "$work/before/fuzz" "$work/after/fuzz"

compare_trees "pictures" "$work/before/pictures" "$work/after/pictures"

# ---- What the build writes for the user: the manual pages and the manual. ----
mkdir -p "$work/before/built" "$work/after/built"
for side in before after; do
  build=$before_build
  [ $side = after ] && build=$after_build
  (cd "$build" && for file in data/ocenium.1 data/ocenium-cli.1 manual/index.html \
    manual/images/*.png; do
    [ -f "$file" ] && cp --parents -t "$work/$side/built" "$file"
  done)
done
compare_trees "built" "$work/before/built" "$work/after/built"

sets=$(find "$in/gen" -mindepth 1 -maxdepth 1 -type d | wc -l)
echo "same-output: $sets generated sets and ${#estimates[@]} estimates files as inputs;" \
  "$invocations invocations, $files files and $pictures pictures compared" \
  "($masked with a temporary folder's name and time blanked), $tree_lines lines of the" \
  "window's menus, toolbar and controls${tree_note:-}; locales: C${russian:+ and ru_RU};" \
  "$differences differences"
if [ "$differences" -ne 0 ]; then
  echo "same-output: outputs kept in $work"
  exit 1
fi
[ -z "${SAME_OUTPUT_WORK:-}" ] && rm -rf "$work"
exit 0
