#!/bin/sh
# vzshot's exit codes and the shape of its lines. Arguments: the vzshot program and the sample
# course file (its shots are struck when the build has made it).
set -u
shot="$1"
course="${2:-}"
fail=0

expect_code() {
    want="$1"; shift
    "$shot" "$@" >/dev/null 2>&1
    got=$?
    if [ "$got" != "$want" ]; then
        echo "vzshot $*: exit $got, expected $want"
        fail=1
    fi
}

# The club table: a header and nineteen rows "id name short loft head ball carry-m carry-yd".
out=$("$shot" --clubs) || { echo "vzshot --clubs failed"; exit 1; }
rows=$(printf '%s\n' "$out" | grep -cE '^[0-9]+ +[A-Za-z0-9 ]+ +[0-9A-Z]{2} +-?[0-9]+\.[0-9]+ +[0-9]+\.[0-9]+ +[0-9]+\.[0-9]+ +[0-9]+\.[0-9]+ +[0-9]+\.[0-9]+$')
if [ "$rows" != 19 ]; then
    echo "vzshot --clubs: $rows club rows, expected 19"
    printf '%s\n' "$out"
    fail=1
fi
printf '%s\n' "$out" | grep -qE '^16 +Putter +PT .* 0\.00 +0\.00$' || { echo "the putter carries nothing"; fail=1; }

# One shot: the golfer's line, then one line of figures on standard output.
num='-?[0-9]+\.[0-9]+'
golfer_re="^golfer=default pwracc=0\.50 swing=[0-3]$"
line_re="^club=[0-9A-Z]{2} power=$num speed=$num angle=$num dir=$num spin=$num carry=$num roll=$num total=$num apex=$num flight=$num lie=[A-Za-z -]+$"
for args in "" "--club 11 --power 0.5" "--club 15 --wind 5,1.57" "--club 16"; do
    out=$("$shot" $args 2>/dev/null)
    code=$?
    if [ $code != 0 ]; then
        echo "vzshot $args: exit $code"
        fail=1
    fi
    lines=$(printf '%s\n' "$out" | grep -cE "$line_re")
    golfers=$(printf '%s\n' "$out" | head -n 1 | grep -cE "$golfer_re")
    if [ "$lines" != 1 ] || [ "$golfers" != 1 ] || [ "$(printf '%s\n' "$out" | wc -l)" != 2 ]; then
        echo "vzshot $args: expected the default golfer's line and one shot line, got:"
        printf '%s\n' "$out"
        fail=1
    fi
done
# The driver carries farther than the sand wedge.
carry() { "$shot" "$@" 2>/dev/null | grep ' carry=' | sed -E 's/.* carry=([0-9.]+) .*/\1/'; }
awk -v a="$(carry --club 0)" -v b="$(carry --club 15)" 'BEGIN { exit !(a > b && b > 50) }' ||
    { echo "the driver should carry farther than the sand wedge"; fail=1; }

# A mouse swing's path turns the launch by the path; a click swing's path is none. The same seed
# gives the same shot.
dir() { "$shot" "$@" 2>/dev/null | grep ' dir=' | sed -E 's/.* dir=(-?[0-9.]+) .*/\1/'; }
[ "$(dir --club 15 --swing 2 --path 20)" = "20.00" ] || { echo "a +20 degree path launches 20 degrees right"; fail=1; }
[ "$(dir --club 15 --swing 3 --path -20)" = "-20.00" ] || { echo "a -20 degree path launches 20 degrees left"; fail=1; }
[ "$(dir --club 15 --swing 0 --path 20)" = "0.00" ] || { echo "a click swing has no path"; fail=1; }
a=$("$shot" --club 11 --spin 0.4 --seed 9 2>/dev/null | tail -n 1)
b=$("$shot" --club 11 --spin 0.4 --seed 9 2>/dev/null | tail -n 1)
[ -n "$a" ] && [ "$a" = "$b" ] || { echo "the same seed should strike the same shot: '$a' / '$b'"; fail=1; }

# On a course: a drive from the first tee of each hole, resting on one of the course's surfaces.
if [ -n "$course" ] && [ -f "$course" ]; then
    for hole in 1 2 3; do
        out=$("$shot" --course "$course" --hole $hole --club 0 2>/dev/null)
        code=$?
        if [ $code != 0 ] || ! printf '%s\n' "$out" | grep -qE "$line_re"; then
            echo "vzshot --course ... --hole $hole: exit $code, output:"
            printf '%s\n' "$out"
            fail=1
        fi
    done
    expect_code 1 --course "$course" --hole 99
else
    echo "no sample course at '$course': the course shots are not struck"
fi
expect_code 1 --course /nonexistent/course.VJ2 --hole 1
expect_code 1 --player /nonexistent/player.PLR

# Bad arguments.
expect_code 2 --club 19
expect_code 2 --club x
expect_code 2 --power 1.5
expect_code 2 --power nan
expect_code 2 --wind 5
expect_code 2 --course only.VJ2
expect_code 2 --hole 1
expect_code 2 --bogus
expect_code 2 --player
expect_code 2 --path 40
expect_code 2 --swing 4
expect_code 2 --spin 1.5
expect_code 2 --seed -1
expect_code 2 --seed 4294967296

exit $fail
