#!/usr/bin/env bash
# Unpacks the built packages (dpkg-deb -x) into a scratch root and plays the packaged game there,
# headless: the first level with lettrail-sim, a screenshot with lettrail (offscreen). Checks the
# server package's system files. Run by scripts/package after lintian.
#   packaging/test-packages.sh DIR_OF_DEBS
set -euo pipefail
debs=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
for deb in "$debs"/lettrail_*.deb "$debs"/lettrail-server_*.deb; do
  dpkg-deb -x "$deb" "$root"
done
sim="$root/usr/bin/lettrail-sim"
start='scene MainEN\npress GameButtonManager.startGame\nwait 3\n'
# The first level's words, traced along their mapList.
traces=$(printf "${start}level\n" | "$sim" | python3 -c '
import json, sys
level = json.loads(sys.stdin.readline())["level"]
for word in level["levelarea"]["lettrails"]:
    print("trace " + " ".join(word["mapList"]) + "\\nwait 1")
')
played=$(printf "${start}${traces}\nwait 3\nprefs\n" | "$sim" | tail -n 1)
case "$played" in
  *'"currentLevelNoEN":2'*) echo "test-packages: the packaged simulator played the first level" ;;
  *) echo "test-packages: the first level was not played: $played" >&2; exit 1 ;;
esac
SDL_AUDIODRIVER=dummy "$root/usr/bin/lettrail" --scene MainEN --screenshot "$root/shot.png"
[ -s "$root/shot.png" ] || { echo "test-packages: no screenshot" >&2; exit 1; }
echo "test-packages: the packaged window drew its screenshot"
for f in usr/share/lettrail/scenes/Main.json usr/share/applications/app.lettrail.game.desktop \
         usr/share/metainfo/app.lettrail.game.metainfo.xml \
         usr/share/icons/hicolor/512x512/apps/app.lettrail.game.png \
         usr/share/man/man1/lettrail.1.gz lib/systemd/system/lettrail-server.service \
         etc/lettrail/server.json usr/share/lettrail-server/files/dataTRNEW.json; do
  [ -e "$root/$f" ] || { echo "test-packages: $f is not packaged" >&2; exit 1; }
done
# The packaged server starts on the packaged config and files.
"$root/usr/bin/lettrail-server" --files "$root/usr/share/lettrail-server/files" \
  --store "$root/reports.db" --config "$root/etc/lettrail/server.json" --port 0 \
  --port-file "$root/port" >"$root/server.log" 2>&1 &
server=$!
for _ in $(seq 1 100); do [ -s "$root/port" ] && break; sleep 0.05; done
health=$(curl -fsS "http://127.0.0.1:$(cat "$root/port")/health" || true)
kill "$server"; wait "$server" 2>/dev/null || true
case "$health" in
  *'"status":"ok"'*) echo "test-packages: the packaged server answers /health" ;;
  *) echo "test-packages: the packaged server did not answer /health: $(cat "$root/server.log")" >&2; exit 1 ;;
esac
