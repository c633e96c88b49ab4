#!/usr/bin/env python3
"""A loopback SMTP sink for the e-mail tests (aiosmtpd).

Usage: smtp_sink.py MODE CERT KEY OUTDIR [USER PASSWORD]
MODE: plain (no TLS, no AUTH), starttls (STARTTLS required, AUTH offered after it),
implicit (TLS from the start, AUTH), plainauth (no TLS offered; AUTH would be in clear).
Each message is written to OUTDIR as <n>.eml, each AUTH attempt appended to OUTDIR/auth.log
with whether it came over TLS. The port is printed on the first line of stdout.
"""
import os
import socket
import ssl
import sys
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    mode, cert, key, outdir = sys.argv[1:5]
    user = sys.argv[5] if len(sys.argv) > 5 else None
    password = sys.argv[6] if len(sys.argv) > 6 else None
    counter = [0]

    class Handler:
        async def handle_DATA(self, server, session, envelope):
            counter[0] += 1
            path = os.path.join(outdir, "%d.eml" % counter[0])
            with open(path, "wb") as f:
                f.write(b"X-Envelope-To: " + ",".join(envelope.rcpt_tos).encode() + b"\r\n")
                f.write(envelope.original_content or envelope.content)
            return "250 Message accepted for delivery"

    def authenticator(server, session, envelope, mechanism, auth_data):
        with open(os.path.join(outdir, "auth.log"), "a") as log:
            secure = server.transport.get_extra_info("ssl_object") is not None
            log.write("%s tls=%s\n" % (mechanism, secure))
        ok = (auth_data.login.decode() == user and auth_data.password.decode() == password)
        return AuthResult(success=ok, handled=False)

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    kwargs = {}
    if mode == "starttls":
        kwargs = dict(tls_context=context, require_starttls=True, authenticator=authenticator,
                      auth_require_tls=True)
    elif mode == "implicit":
        kwargs = dict(ssl_context=context, authenticator=authenticator, auth_require_tls=False)
    elif mode == "plainauth":
        kwargs = dict(authenticator=authenticator, auth_require_tls=False)
    port = free_port()
    controller = Controller(Handler(), hostname="127.0.0.1", port=port, **kwargs)
    controller.start()
    print(port, flush=True)
    try:
        while True:
            time.sleep(3600)
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
