"""Signed dataset manifests: the test signing key and its certificate, and
compact JWS manifests (RS512) listing a dataset folder's files.

The keys are made once per output folder and then read back from it, so that
the same input gives the same bytes (RSA PKCS #1 v1.5 signatures are
deterministic). They are test keys: written beside the sample data, never
committed and never built into the program, which takes the certificate from
its preferences ("secureDocumentCertificateKey": the DER as standard Base64).

Manifest: header {"alg":"RS512","typ":"JWT"}, payload {"name", "files":
[{"url", "size", "hash"}]}, "hash" the standard Base64 of the file's SHA-1
digest; the three parts Base64url without padding, joined by ".".
"""
import base64
import datetime
import hashlib
import json

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import padding, rsa
from cryptography.x509.oid import NameOID

from errors import SampleDataError

KEY_BITS = 2048
MANIFEST = "manifest.jwt"
HEADER = {"alg": "RS512", "typ": "JWT"}


def load_or_make_key(previous):
    """The private key of the PEM file `previous` when it exists (from an
    earlier run into the same folder), else a new one."""
    if previous is not None and previous.exists():
        try:
            key = serialization.load_pem_private_key(previous.read_bytes(), password=None)
        except (ValueError, TypeError) as error:
            raise SampleDataError(f"{previous}: not an unencrypted PEM private key ({error})")
        if not isinstance(key, rsa.RSAPrivateKey):
            raise SampleDataError(f"{previous}: not an RSA key")
        return key
    return rsa.generate_private_key(public_exponent=65537, key_size=KEY_BITS)


def key_pem(key):
    return key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                             serialization.NoEncryption())


def certificate_der(key):
    """A self-signed certificate of the key, the same for the same key."""
    name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "Lumivor sample dataset manifests (test only)")])
    certificate = (x509.CertificateBuilder()
                   .subject_name(name).issuer_name(name)
                   .public_key(key.public_key())
                   .serial_number(1)
                   .not_valid_before(datetime.datetime(2020, 1, 1))
                   .not_valid_after(datetime.datetime(2100, 1, 1))
                   .sign(key, hashes.SHA256()))
    return certificate.public_bytes(serialization.Encoding.DER)


def certificate_der_base64(key):
    return base64.b64encode(certificate_der(key)).decode("ascii")


def _base64url(data):
    return base64.urlsafe_b64encode(data).rstrip(b"=")


def sha1_base64(data):
    return base64.b64encode(hashlib.sha1(data).digest()).decode("ascii")


def file_entries(folder, skip=(MANIFEST,)):
    """[{"url", "size", "hash"}] of every file below the folder, by path."""
    entries = []
    for path in sorted(p for p in folder.rglob("*") if p.is_file()):
        url = path.relative_to(folder).as_posix()
        if url in skip:
            continue
        data = path.read_bytes()
        entries.append({"url": url, "size": len(data), "hash": sha1_base64(data)})
    return entries


def signed_manifest(key, name, files):
    """The compact JWS of the manifest payload, as bytes."""
    header = json.dumps(HEADER, separators=(",", ":")).encode("utf-8")
    payload = json.dumps({"name": name, "files": files}, separators=(",", ":"), ensure_ascii=False).encode("utf-8")
    signing_input = _base64url(header) + b"." + _base64url(payload)
    signature = key.sign(signing_input, padding.PKCS1v15(), hashes.SHA512())
    return signing_input + b"." + _base64url(signature)
