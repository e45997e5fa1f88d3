-- The merged index of the collection as a table, by volume; long descriptions wrap
-- between words.
.headers on
.mode box --wrap 44 --wordwrap on
SELECT * FROM merged ORDER BY volume, file;
