"""The sound generator's parts (see tools/make_sounds.py)."""
