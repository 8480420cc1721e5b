#!/usr/bin/env python3
"""Decrypts the stored player record from `kelvo prefs dump` output, using only
the build settings (pass phrases and salt), Python's hashlib and the openssl
command line: an outside check of the secured store's format.

usage: kelvo prefs dump --data-dir D | read_player_data.py assets/config/build_settings.json [KEY]
Prints the record's JSON (or the value of the secured entry KEY, such as
"PlayerData.Unreadable.1"); exits 1 when it is missing or its digest is wrong."""
import base64
import hashlib
import json
import subprocess
import sys


class SecuredStore:
    """The secured store's keys and cipher, derived from the build settings."""

    def __init__(self, settings_path):
        settings = json.load(open(settings_path))
        phrase1 = settings["securePrefsPassPhrase1"].encode()
        phrase2 = settings["securePrefsPassPhrase2"].encode()
        salt = bytes.fromhex(settings["securePrefsSalt"])
        self.salt_for_key = base64.b64encode(hashlib.pbkdf2_hmac("sha1", phrase1, salt, 1000, 16)).decode()
        self.derived = hashlib.pbkdf2_hmac("sha1", phrase2, salt, 1000, 48)

    def stored_key(self, name):
        return hashlib.md5((name + self.salt_for_key).encode()).hexdigest()

    def decrypt(self, value):
        """The plain text of a stored value, or None when it does not decrypt or its digest is wrong."""
        try:
            plain = subprocess.run(
                ["openssl", "enc", "-d", "-aes-256-cbc", "-K", self.derived[:32].hex(), "-iv", self.derived[32:].hex(),
                 "-nosalt"], input=base64.b64decode(value, validate=True), capture_output=True, check=True).stdout.decode()
        except (subprocess.CalledProcessError, ValueError, UnicodeDecodeError):
            return None
        body, digest = plain[:-32], plain[-32:]
        return body if hashlib.md5(body.encode()).hexdigest() == digest else None


def main() -> int:
    store = SecuredStore(sys.argv[1])
    name = sys.argv[2] if len(sys.argv) > 2 else "PlayerData"
    stored_key = store.stored_key(name)
    for line in sys.stdin:
        entry = json.loads(line)
        if entry["key"] != stored_key:
            continue
        body = store.decrypt(entry["value"])
        if body is None:
            print("digest mismatch", file=sys.stderr)
            return 1
        print(body)
        return 0
    print(f"no {name} entry", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
