#!/usr/bin/env bash
# The three shipped programs, started as a clerk starts them (the binaries
# themselves, no test harness in between), at a real X server with a window
# manager (run this under run-under-xvfb). Their boxes are answered and their
# windows closed with keys sent through the X server (tav_screen_keys).
#
#   programs_at_screen.sh <tav_screen_keys> dbutility|tav32|config <Tav32> <TavDBUtility> <TavConfig>
#
#   dbutility  TavDBUtility without arguments: "Open A Database", its file
#              dialog and its login prompts open a company file and show a
#              table; the program ends by Exit and, started again, by its close box.
#   tav32      Tav32: its first-run boxes are answered at the screen, its login
#              window comes, and Quit ends the program with 0.
#   config     TavConfig with a configuration it cannot write: the reason
#              comes in a box at the screen, and the program ends with 1 once
#              the box is answered.
#   menu       TavConfig started bare makes a new configuration at the screen
#              (Configure, Create, its box answered, Exit); then Tav32 is
#              started from the desktop entry it wrote, as a desktop menu
#              starts it (gio launch), comes to its login window and Quit ends it.
set -uo pipefail
keys=$1 what=$2 tav32=$3 dbutility=$4 config=$5

root=$(mktemp -d /tmp/tav-programs.XXXXXX)
pid=''
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$root"
}
trap cleanup EXIT
mkdir -p "$root/windir" "$root/config" "$root/data" "$root/runtime"
chmod 700 "$root/runtime"
export TAV_WINDIR=$root/windir XDG_CONFIG_HOME=$root/config XDG_DATA_HOME=$root/data XDG_RUNTIME_DIR=$root/runtime
export TAV_LOCALE=en_US
cd "$root" || exit 1

fail() {
  echo "FAIL: $*" >&2
  "$keys" list >&2
  [ -n "$pid" ] && tail -n 40 "$root/out.log" >&2
  exit 1
}
step() { "$keys" "$@" || fail "tav_screen_keys $*"; }

# Starts a program in the background; its exit code is collected by ended.
start() {
  "$@" >"$root/out.log" 2>&1 &
  pid=$!
}
# The program ends by itself within 20 s with the exit code expected.
ended() {
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end"
  wait "$pid"
  local rc=$?
  pid=''
  cat "$root/out.log"
  [ "$rc" = "$1" ] || fail "the program ended with $rc, not $1"
}

# A company file and its configuration, made by the configuration program unattended.
make_company() {
  "$config" Auto INIONLY "INI=$TAV_WINDIR/TAV.INI" || fail "TavConfig could not make the company file"
  [ -f "$TAV_WINDIR/Tav.MDB" ] || fail "no company file Tav.MDB"
}

# Enter in the file dialog, pressed once the dialog is active with the typed
# path in its box (before that it may first take the completer's suggestion):
# one press, and the dialog must have gone within 5 seconds.
accept_dialog() {
  local title=$1
  # Once the dialog is active with the typed path in its box, one Enter takes it.
  step active "$title"
  step keys "$title" Return
  step gone "$title" 5
}

# Tav32's first start on a new company: the regional-settings advice and the
# "First Time Login" box answered, then Quit on its login window.
first_start_to_quit() {
  step wait "Check Your Regional Settings"
  step keys "Check Your Regional Settings" Return
  step gone "Check Your Regional Settings"
  step wait "First Time Login"
  step keys "First Time Login" Return
  step wait "Tavora Login"
  # Quit: its button's middle (it stands at 142,240 and is 57x17).
  step click "Tavora Login" 170 248
}

case $what in
dbutility)
  make_company
  # The first table of the list (by name, letter case ignored).
  first_table=$(sqlite3 "$TAV_WINDIR/Tav.MDB" \
    "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name COLLATE NOCASE LIMIT 1")
  for ending in exit closebox; do
    start "$dbutility"
    step wait "Tavora - Utilities"
    # "Open A Database": its button's middle (it stands at 8,120 and is 288x57).
    step click "Tavora - Utilities" 152 148
    if ! "$keys" wait "Select Path To Database To Open" 3 2>/dev/null; then
      fail "\"Open A Database\" opened no file dialog"
    fi
    step type "Select Path To Database To Open" "$TAV_WINDIR/Tav.MDB"
    accept_dialog "Select Path To Database To Open"
    step wait "User Name"
    step keys "User Name" Return
    step wait "Password"
    step keys "Password" Return
    step wait "$TAV_WINDIR/Tav.MDB"
    # The database window lists the file's tables, by name; a double click on
    # the first row (below the menu bar and the list's heading) opens it.
    step click "$TAV_WINDIR/Tav.MDB" 60 "${TABLE_ROW_Y:-118}" 2
    # The table's window: captioned by its query when the table has an ID column, else by its name.
    table=$first_table
    "$keys" wait "$table" 10 2>/dev/null || table="SELECT * FROM [$first_table] ORDER BY ID"
    # It comes up active; once it holds the focus, the Exit or the close goes
    # to the utility's window once, and its question comes.
    step active "$table"
    echo "the table's window is active; the utility's $ending"
    if [ "$ending" = exit ]; then
      step keys "Tavora - Utilities" alt+x
    else
      step close "Tavora - Utilities"
    fi
    step wait "Exit Tavora"
    step keys "Exit Tavora" y
    ended 0
  done
  ;;
tav32)
  make_company
  start "$tav32"
  first_start_to_quit
  ended 0
  ;;
config)
  touch "$root/not-a-folder"
  start "$config" Auto "INI=$root/not-a-folder/TAV.INI"
  step wait "TavConfig" 20
  step keys "TavConfig" Return
  ended 1
  ;;
menu)
  command -v gio >/dev/null || fail "gio is not installed (scripts/setup installs it)"
  start "$config"
  step wait "TavConfig - Configuration Options"
  # The first option (configure a new or existing instance) holds the focus.
  step keys "TavConfig - Configuration Options" Return
  step wait "TavConfig - Configuration Details"
  step keys "TavConfig - Configuration Details" alt+c
  step wait "New Company Created Successfully" 30
  step keys "New Company Created Successfully" Return
  step gone "New Company Created Successfully"
  # The help window (F1) is a window of the program: leaving still ends it.
  step keys "TavConfig - Configuration Details" F1
  step wait "Tavora Help"
  step keys "TavConfig - Configuration Details" alt+x
  step wait "Exit TavConfig?"
  step keys "Exit TavConfig?" y
  ended 0
  [ -f "$TAV_WINDIR/Tav.MDB" ] || fail "no company file Tav.MDB"
  entry=$(find "$XDG_DATA_HOME/applications" -name '*.desktop' | head -n 1)
  [ -n "$entry" ] || fail "TavConfig wrote no desktop entry under $XDG_DATA_HOME/applications"
  cat "$entry"
  grep -q "^Exec=.*Tav32.*/INI=$TAV_WINDIR/TAV.INI" "$entry" || fail "the desktop entry does not start Tav32 on the new configuration"
  # The menu's way: the entry is launched, not its command line copied out.
  gio launch "$entry" >"$root/out.log" 2>&1 || fail "gio launch could not start the entry"
  first_start_to_quit
  step gone "Tavora Login" 20
  # The program ends: no Tav32 is left running on this configuration.
  for _ in $(seq 100); do
    pgrep -f "/INI=$TAV_WINDIR/TAV.INI" >/dev/null || break
    sleep 0.1
  done
  pgrep -f "/INI=$TAV_WINDIR/TAV.INI" >/dev/null && fail "Tav32 did not end after Quit"
  ;;
*)
  echo "usage: programs_at_screen.sh <tav_screen_keys> dbutility|tav32|config|menu <Tav32> <TavDBUtility> <TavConfig>" >&2
  exit 2
  ;;
esac
echo "PASS $what"
