-- The merged index as a table; long descriptions wrap between words.
.headers on
.mode box --wrap 44 --wordwrap on
SELECT * FROM merged;
