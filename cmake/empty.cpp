/* Anchor source: the shared libraries are made of the area archives. */
