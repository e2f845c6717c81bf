#!/bin/sh
# install-deps while another install holds the package manager's locks: it waits for them and
# goes on once they are free, says once that it waits, gives up (saying so) only after its time,
# and fails at once on any other failure. The package manager is a stand-in on PATH.
# usage: install_deps_waits.sh path/to/install-deps
set -u
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
# One package is missing, whatever is asked.
cat > "$work/bin/dpkg-query" <<'EOT'
#!/bin/sh
[ "$*" = "-W -f=\${Status} build-essential" ] && { printf 'deinstall ok config-files'; exit 0; }
printf 'install ok installed'
EOT
# apt-get: held by another install for the first $LOCKED calls (or every call: LOCKED=all);
# FAIL=1: fails for another reason. Each call is logged.
cat > "$work/bin/apt-get" <<'EOT'
#!/bin/sh
echo "$*" >> "$WORK/calls"
n=$(wc -l < "$WORK/calls")
if [ "${FAIL:-}" = 1 ]; then echo "E: Unable to locate package build-essential"; exit 100; fi
if [ "$LOCKED" = all ] || [ "$n" -le "$LOCKED" ]; then
  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)"
  exit 100
fi
echo "done $1"
EOT
printf '#!/bin/sh\nexec "$@"\n' > "$work/bin/sudo"
chmod +x "$work/bin/"*
fail=0
check() { # what, condition
  if eval "$2"; then :; else echo "FAILED: $1"; fail=1; fi
}
run() { # LOCKED FAIL WAIT
  rm -f "$work/calls"
  WORK=$work LOCKED=$1 FAIL=$2 INSTALL_DEPS_LOCK_WAIT=$3 INSTALL_DEPS_LOCK_LOOK=0 \
    PATH="$work/bin:$PATH" sh "$script" > "$work/out" 2> "$work/err"
  echo $?
}
# Held for two looks: it waits, says so once, then updates and installs.
status=$(run 2 "" 300)
check "waits and goes on (status $status)" '[ "$status" -eq 0 ]'
check "four calls" '[ "$(wc -l < "$work/calls")" -eq 4 ]'
check "apt waits for the packages' lock" 'grep -q "DPkg::Lock::Timeout=300 install -y" "$work/calls"'
check "says once that it waits" '[ "$(grep -c "is in use by another install; waiting" "$work/err")" -eq 1 ]'
# Held for good: it gives up after its time, saying so, with apt's status.
status=$(run all "" 1)
check "gives up (status $status)" '[ "$status" -eq 100 ]'
check "says it gave up" 'grep -q "stayed in use for" "$work/err"'
# Another failure: at once.
status=$(run 0 1 300)
check "fails at once (status $status)" '[ "$status" -eq 100 ] && [ "$(wc -l < "$work/calls")" -eq 1 ]'
check "apt's own line is shown" 'grep -q "Unable to locate package" "$work/out"'
exit $fail
