#!/usr/bin/env python3
"""`kelvo sheet import` from outside: a CSV file and a sheet fetched through a
relay on this machine fill the reminder list and the shop order of a copy of
the config folder; a failed import leaves the file as it was; --into never
leaves the config folder. Usage: cli_sheet.py KELVO"""
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading

KELVO = sys.argv[1]
ASSETS = os.environ["KELVO_ASSETS_DIR"]
TOKEN = "relay-token-5150"
SHEET_URL = "https://docs.example.invalid/spreadsheets/d/abc/pub?output=csv"
# What the relay answers, by the sheet address the request names.
ANSWERS = {
    SHEET_URL: [["Message", "Time (number)", "Time Type"], ["Back soon, we hope", "+4", "Hour"], ["", "1.0", "day"]],
    SHEET_URL + "&order": [["Name"], ["5"], ["2"], ["1"]],
}
heard = []


class Relay(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = json.loads(self.rfile.read(int(self.headers["Content-Length"])))
        heard.append(body)
        answer = ANSWERS.get(body.get("sheetUrl")) if body.get("token") == TOKEN else None
        data = json.dumps(answer if answer is not None else {"error": "denied"}).encode()
        self.send_response(200 if answer is not None else 403)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def log_message(self, *args):
        pass


def fail(why):
    print("FAIL: " + why)
    sys.exit(1)


def kelvo(*args):
    env = dict(os.environ, NO_PROXY="*", no_proxy="*")
    r = subprocess.run([KELVO, "sheet", "import", *args], capture_output=True, text=True, env=env, timeout=120)
    return r.returncode, r.stdout, r.stderr


def main():
    work = tempfile.mkdtemp()
    try:
        config = os.path.join(work, "config")
        os.mkdir(config)
        for name in ("notification_data.json", "shop_items.json"):
            shutil.copy(os.path.join(ASSETS, "config", name), config)
        shipped_shop = json.load(open(os.path.join(config, "shop_items.json")))

        # A CSV file as a spreadsheet exports it: "+5" and "1.0" in number columns, a lone CR at the end.
        csv = os.path.join(work, "reminders.csv")
        open(csv, "wb").write(b'Message,Time (number),Time Type\r\n"Come back, the tubes miss you",+5,hour\r\n,1.0,Day\r')
        rc, out, err = kelvo("--file", csv, "--into", "notification_data", "--config-dir", config)
        if rc != 0:
            fail(f"file import: exit {rc} {err}")
        data = json.load(open(os.path.join(config, "notification_data.json")))
        if data["listInfo"] != [{"message": "Come back, the tubes miss you", "time": 5.0, "timeType": 1},
                                {"message": "", "time": 1.0, "timeType": 2}]:
            fail(f"file import wrote {data['listInfo']}")
        if not data["listMgs"]:
            fail("the text pool was lost")
        if json.loads(out)["records"] != 2:
            fail(f"file import said {out}")

        # Through the relay on this machine: the token and the sheet's address go in its body.
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Relay)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        settings = os.path.join(work, "settings.json")
        json.dump({"sheetRelayUrl": f"http://127.0.0.1:{server.server_address[1]}/relay", "sheetRelayToken": TOKEN},
                  open(settings, "w"))
        rc, out, err = kelvo("--url", SHEET_URL, "--into", "notification_data.json", "--config-dir", config,
                             "--settings", settings)
        if rc != 0:
            fail(f"url import: exit {rc} {err}")
        if heard[-1] != {"token": TOKEN, "sheetUrl": SHEET_URL, "format": "jsonarray"}:
            fail(f"the relay heard {heard[-1]}")
        data = json.load(open(os.path.join(config, "notification_data.json")))
        if [i["message"] for i in data["listInfo"]] != ["Back soon, we hope", ""]:
            fail(f"url import wrote {data['listInfo']}")

        # The shop order through the background list's own sheet load, header dropped.
        rc, out, err = kelvo("--url", SHEET_URL + "&order", "--into", "shop_items", "--config-dir", config,
                             "--settings", settings)
        shop = json.load(open(os.path.join(config, "shop_items.json")))
        if rc != 0 or shop["shopItemOrder"] != ["5", "2", "1"]:
            fail(f"shop order: exit {rc} {err} {shop['shopItemOrder']}")
        if shop["items"] != shipped_shop["items"]:
            fail("the shop items changed with the order")

        # Failures: one line, the file as it was.
        before = open(os.path.join(config, "notification_data.json"), "rb").read()
        bad_csv = os.path.join(work, "bad.csv")
        open(bad_csv, "w").write("Message,Time (number)\nx,1.5.0\n")
        failures = [
            (1, ["--file", bad_csv], "'1.5.0' is not a number"),
            (1, ["--url", SHEET_URL + "&missing", "--settings", settings], "HTTP 403"),
            (1, ["--url", "http://docs.example.invalid/s", "--settings", settings], "not an https address"),
            (2, ["--file", os.path.join(work, "nowhere.csv")], "is not a file"),
            (2, ["--file", csv, "--url", SHEET_URL], "excludes"),
            (2, [], "give --file CSV or --url URL"),
        ]
        for want, args, why in failures:
            rc, out, err = kelvo(*args, "--into", "notification_data", "--config-dir", config)
            if rc != want or len(err.strip().splitlines()) != 1 or why not in err:
                fail(f"{args}: exit {rc}, said {err!r}")
            if open(os.path.join(config, "notification_data.json"), "rb").read() != before:
                fail(f"{args} changed the file")

        # --into names an asset, never a path out of the config folder.
        outside = os.path.join(work, "outside.json")
        open(outside, "w").write(json.dumps({"listMgs": [], "listInfo": []}))
        os.symlink(outside, os.path.join(config, "linked.json"))
        for name in ["../outside", "../../etc/passwd", "/tmp/x", "sub/notification_data", "..", ".json", "",
                     "notification_data\\..\\x", "linked", "game_config"]:
            rc, out, err = kelvo("--file", csv, "--into", name, "--config-dir", config)
            if rc != 2 or len(err.strip().splitlines()) != 1 or "--into" not in err:
                fail(f"--into {name!r}: exit {rc}, said {err!r}")
        if json.load(open(outside)) != {"listMgs": [], "listInfo": []}:
            fail("a file outside the config folder was written")
        # A link in place of a known asset does not lead out either.
        os.remove(os.path.join(config, "notification_data.json"))
        os.symlink(outside, os.path.join(config, "notification_data.json"))
        rc, out, err = kelvo("--file", csv, "--into", "notification_data", "--config-dir", config)
        if rc != 2 or "leads out of the config folder" not in err:
            fail(f"linked asset: exit {rc}, said {err!r}")
        server.shutdown()
    finally:
        shutil.rmtree(work)
    print("cli_sheet: ok")


main()
