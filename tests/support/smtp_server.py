#!/usr/bin/python3
"""A throwaway SMTP submission server for the mail tests.

Listens on 127.0.0.1 on a free port (printed as "PORT <n>"), offers STARTTLS
with the given certificate and requires it before AUTH, accepts one user,
refuses recipients whose address starts with "rechazado@", answers those
starting with "lento@" only after a pause (a slow server), and writes every
accepted message as JSON into the output folder (headers, body, attachments
in base64, whether TLS was on). Every AUTH attempt is appended to auth.log.
It stops by itself after --lifetime seconds.
"""
import argparse
import asyncio
import base64
import json
import os
import ssl

from email import policy
from email.parser import BytesParser

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

SLOW_ANSWER_SECONDS = 1.5


class Handler:
    def __init__(self, out):
        self.out = out
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith("lento@"):
            await asyncio.sleep(SLOW_ANSWER_SECONDS)
        if address.startswith("rechazado@"):
            return "550 5.1.1 Destinatario rechazado: <%s>" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        message = BytesParser(policy=policy.default).parsebytes(envelope.content)
        body = message.get_body(preferencelist=("plain",))
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "tls": session.ssl is not None,
            "authenticated": bool(session.authenticated),
            "headers": {name: str(value) for name, value in message.items()},
            "content_type": message.get_content_type(),
            "body": body.get_content() if body is not None else None,
            "attachments": [
                {
                    "filename": part.get_filename(),
                    "content_type": part.get_content_type(),
                    "data": base64.b64encode(part.get_payload(decode=True)).decode("ascii"),
                }
                for part in message.iter_attachments()
            ],
        }
        self.count += 1
        name = os.path.join(self.out, "message-%03d.json" % self.count)
        with open(name + ".tmp", "w", encoding="utf-8") as f:
            json.dump(record, f, ensure_ascii=False)
        os.replace(name + ".tmp", name)
        return "250 Message accepted"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--out", required=True)
    parser.add_argument("--user", default="usuario@empresa.do")
    parser.add_argument("--password", default="clave-secreta")
    parser.add_argument("--lifetime", type=float, default=120)
    args = parser.parse_args()

    tls = None
    if args.cert:
        tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls.load_cert_chain(args.cert, args.key)

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login == args.user.encode()
              and auth_data.password == args.password.encode())
        with open(os.path.join(args.out, "auth.log"), "a", encoding="utf-8") as f:
            f.write("%s tls=%s ok=%s\n" % (mechanism, session.ssl is not None, ok))
        return AuthResult(success=ok, handled=False)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    handler = Handler(args.out)

    def factory():
        return SMTP(handler, hostname="localhost", tls_context=tls,
                    require_starttls=tls is not None, auth_require_tls=tls is not None,
                    auth_required=True, authenticator=authenticator, loop=loop)

    server = loop.run_until_complete(loop.create_server(factory, host="127.0.0.1", port=0))
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    loop.call_later(args.lifetime, loop.stop)
    try:
        loop.run_forever()
    finally:
        server.close()


if __name__ == "__main__":
    main()
