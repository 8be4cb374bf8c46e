#!/usr/bin/env python3
"""Serves the browser build's folder on 127.0.0.1 with the two headers a page
with shared-memory threads needs.

    tools/web/serve.py FOLDER [PORT] [--without-isolation]

--without-isolation leaves the headers out (to see what a host that forgets
them gives a player)."""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    isolation = True
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".data": "application/octet-stream"}

    def end_headers(self):
        if self.isolation:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass  # a page load is a dozen requests: quiet unless something fails

    def log_error(self, format, *args):
        sys.stderr.write("%s\n" % (format % args))


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    if not args or len(args) > 2:
        sys.stderr.write(__doc__)
        return 2
    folder = args[0]
    port = int(args[1]) if len(args) == 2 else 8080
    Handler.isolation = "--without-isolation" not in argv
    handler = functools.partial(Handler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    print("Serving %s on http://127.0.0.1:%d/" % (folder, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
