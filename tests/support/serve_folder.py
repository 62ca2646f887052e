"""Serves one folder over HTTP on 127.0.0.1 at a free port, printed on the first line.

Tests start it and stop it by its process id: python3 serve_folder.py FOLDER
It also ends by itself once the test that started it is gone (a crashed or killed test).
"""

import functools
import http.server
import os
import sys
import threading
import time


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def end_with_parent(server, parent):
    while os.getppid() == parent:
        time.sleep(0.5)
    server.shutdown()


def main():
    handler = functools.partial(QuietHandler, directory=sys.argv[1])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    print(server.server_address[1], flush=True)
    threading.Thread(target=end_with_parent, args=(server, os.getppid()), daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
